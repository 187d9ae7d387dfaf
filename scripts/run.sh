#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds and starts Marlit2014 from build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure-build.sh
if [ -x build/bin/Marlit2014 ]; then
  exec build/bin/Marlit2014
fi
echo "Build finished; the program entry of Marlit2014 is not built yet, so nothing is started."
