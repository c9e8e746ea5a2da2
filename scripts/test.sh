#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The server-mode tests
# need a Firebird server on 127.0.0.1 and the printing test a cups-pdf printer:
# both are started here and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DKOLVAR_BUILD_FUZZ=ON

export QT_QPA_PLATFORM=offscreen
# A test-only SYSDBA password for the throwaway server of the test run.
export KOLVAR_FIREBIRD_PASSWORD="${KOLVAR_FIREBIRD_PASSWORD:-kolvar-test}"
stop_services() {
  bash scripts/firebird-server.sh stop || true
  bash scripts/cups-pdf.sh stop || true
}
trap stop_services EXIT
if [ -f scripts/firebird-server.sh ]; then
  bash scripts/firebird-server.sh start
  export KOLVAR_TEST_SERVER=1
fi
# A cups-pdf printer for the test that prints through CUPS.
bash scripts/cups-pdf.sh start
export KOLVAR_TEST_CUPS_QUEUE="${KOLVAR_CUPS_QUEUE:-KolvarPDF}"
ctest --test-dir build --output-on-failure -j"$(nproc)"
