#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The server-mode tests
# need a Firebird server on 127.0.0.1: it is started here and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh -DKOLVAR_BUILD_FUZZ=ON

export QT_QPA_PLATFORM=offscreen
# A test-only SYSDBA password for the throwaway server of the test run.
export KOLVAR_FIREBIRD_PASSWORD="${KOLVAR_FIREBIRD_PASSWORD:-kolvar-test}"
if [ -f scripts/firebird-server.sh ]; then
  bash scripts/firebird-server.sh start
  trap 'bash scripts/firebird-server.sh stop || true' EXIT
  export KOLVAR_TEST_SERVER=1
fi
ctest --test-dir build --output-on-failure -j"$(nproc)"
