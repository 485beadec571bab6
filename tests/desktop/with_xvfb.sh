#!/usr/bin/env bash
# Runs a command on a private Xvfb (see lib.sh) and returns its status:
#   with_xvfb.sh [--screen WxHxD] command [arguments...]
source "$(dirname "$0")/lib.sh"
screen=1280x1024x24
if [ "${1:-}" = --screen ]; then
    screen=$2
    shift 2
fi
e2e_start_xvfb "$screen"
"$@"
