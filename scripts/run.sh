#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds and starts Marlit2014 from build/bin.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/configure-build.sh
exec build/bin/Marlit2014 "$@"
