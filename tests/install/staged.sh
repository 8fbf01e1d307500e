# Sourced by the install tests once they have made base, their temporary
# folder: stage_install installs the build into base/stage as a user's
# cmake --install would, and new_user names the folders of a new user.

# stage_install BUILD PREFIX [OPTION...]: BUILD installed for PREFIX into
# $base/stage (cmake --install with the options), its messages kept in
# $base/install.log; stage and prefix name the staged tree and the staged
# PREFIX. A failed install ends the test with its messages.
stage_install() {
  staged_build=$1
  staged_prefix=$2
  shift 2
  stage=$base/stage
  DESTDIR=$stage cmake --install "$staged_build" --prefix "$staged_prefix" "$@" >"$base/install.log" 2>&1 ||
    { cat "$base/install.log" >&2; echo "FAILED: cmake --install" >&2; exit 1; }
  prefix=$stage$staged_prefix
}

# new_user: home (made, empty), the XDG data, configuration and state
# folders below base (not made), and pc, the c:\mibo the first start makes.
new_user() {
  home=$base/home
  data=$base/data
  config=$base/config
  state=$base/state
  mkdir -p "$home"
  pc=$data/mibo/c/mibo
}
