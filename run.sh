#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Arguments go to the game: see ./run.sh --help.
set -euo pipefail
top=$(dirname "$(readlink -f "$0")")

(
    cd "$top"
    source tools/common.sh
    install_packages game
    build release vintaro vintaro-server
) >&2
exec "$top/build/release/vintaro" "$@"
