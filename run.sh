#!/usr/bin/env bash
# Installs what is missing, builds, and starts Corvalen; arguments go to the program unchanged.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here/scripts/setup.sh"
exec "$here/build/bin/corvalen" "$@"
