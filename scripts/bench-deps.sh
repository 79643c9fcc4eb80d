#!/usr/bin/env bash
# Installs what the benchmark scripts need, if any of it is missing: the
# build packages and GNU time (/usr/bin/time, for the peak memory of a run).
set -euo pipefail
exec bash "$(dirname "$0")/deps.sh" build time
