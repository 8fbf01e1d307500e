# Sourced by the shell tests that wait on a condition, never a clock:
# wait_for CONDITION [SECONDS] evaluates CONDITION every 50 ms until it
# holds (0) or SECONDS (ten unless given) have gone by (1).
wait_for() {
  tries=0
  until eval "$1"; do
    tries=$((tries + 1))
    [ "$tries" -gt $((${2:-10} * 20)) ] && return 1
    sleep 0.05
  done
}
