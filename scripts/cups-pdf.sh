#!/usr/bin/env bash
# A PDF printer through CUPS for the printing tests, with no systemd:
#   start  starts cupsd when no scheduler is running, then adds the cups-pdf
#          queue (KOLVAR_CUPS_QUEUE, default KolvarPDF) when it is missing
#   stop   stops the cupsd this script started (nothing else)
# cups-pdf writes each job, some seconds later, into the job owner's ~/PDF.
# Its package makes no queue when cupsd was not running at install time, so
# the queue is added here from the package's PPD.
set -euo pipefail

QUEUE="${KOLVAR_CUPS_QUEUE:-KolvarPDF}"
PPD=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
STARTED=/run/kolvar-cupsd.pid

scheduler_running() {
  lpstat -r 2>/dev/null | grep -q 'scheduler is running'
}

case "${1:-}" in
  start)
    if ! scheduler_running; then
      # cupsd's run folder (its socket) and spool; systemd would make them.
      mkdir -p /run/cups /var/spool/cups/tmp /var/cache/cups /var/log/cups
      cupsd
      for _ in $(seq 1 100); do
        scheduler_running && break
        sleep 0.1
      done
      if ! scheduler_running; then
        echo "cups-pdf.sh: cupsd não iniciou" >&2
        exit 1
      fi
      pgrep -o -x cupsd > "$STARTED"
    fi
    if ! lpstat -p "$QUEUE" >/dev/null 2>&1; then
      lpadmin -p "$QUEUE" -E -v cups-pdf:/ -P "$PPD" 2>/dev/null
    fi
    # Poppler's pdftops keeps the documents' fonts as fonts (Ghostscript's
    # turns them into Type 3 drawings), so the PDF shows which faces were used.
    lpadmin -p "$QUEUE" -o pdftops-renderer-default=pdftops
    cupsenable "$QUEUE"
    cupsaccept "$QUEUE"
    lpstat -p "$QUEUE"
    ;;
  stop)
    if [ -f "$STARTED" ]; then
      pid="$(cat "$STARTED")"
      if [ -n "$pid" ] && [ "$(ps -o comm= -p "$pid" 2>/dev/null)" = cupsd ]; then
        kill "$pid"
      fi
      rm -f "$STARTED"
    fi
    ;;
  *)
    echo "uso: $0 start|stop" >&2
    exit 2
    ;;
esac
