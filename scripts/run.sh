#!/usr/bin/env bash
# The main job: installs what is missing, builds, creates the demo databases
# when they are missing, and opens the Ficha on a demo process.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
./build/bin/kolvar-demodb
PROCESSO="${KOLVAR_DEMO_PROCESSO:-20261215.001}"
USUARIO="${KOLVAR_DEMO_USUARIO:-1}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  echo "Não há tela (DISPLAY) nesta máquina. Para abrir a Ficha numa tela virtual:"
  echo "  xvfb-run -a ./build/bin/kolvar Ficha TFrmFicha -processo=$PROCESSO -usuario=$USUARIO"
  echo "ou rode este comando numa sessão gráfica."
  exit 2
fi
exec ./build/bin/kolvar Ficha TFrmFicha "-processo=$PROCESSO" "-usuario=$USUARIO"
