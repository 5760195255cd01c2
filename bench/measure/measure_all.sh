#!/bin/sh
# Every measurement of the real program, one after the other, each against its limit.
#
#     bench/measure/measure_all.sh BUILD_DIR [NAME=VALUE]...
#
# BUILD_DIR is a Release build with the targets quadrake and quadrake_pace_probe built. Each
# NAME=VALUE is put in the game's environment (for instance an SDL hint, to try a change of the
# window's set-up without building). Needs Xvfb and Python 3. Exit status 1 when a limit is missed.
set -u
here=$(dirname "$0")
build=${1:?usage: measure_all.sh BUILD_DIR [NAME=VALUE]...}
shift
settings=""
for setting in "$@"; do
    settings="$settings --env $setting"
done
status=0
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for measurement in launch idle_cpu latency pace; do
    echo "== $measurement"
    # shellcheck disable=SC2086  # the settings are words of their own
    python3 "$here/$measurement.py" "$build" $settings || status=1
done
exit $status
