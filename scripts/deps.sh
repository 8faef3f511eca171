# Installs the Debian packages Chronivo builds and tests with, when any is missing.
# Sourced by run.sh and test.sh.
# The PostgreSQL the tests start: Debian 12's own major version, pinned so results do not drift.
chronivo_pg_major=15
chronivo_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libsodium-dev libsqlite3-dev libpq-dev libssl-dev tzdata sqlite3
  # the desktop's keyring for the saved server password
  qtkeychain-qt6-dev
  libgtest-dev libgmock-dev libbenchmark-dev "postgresql-$chronivo_pg_major"
  # icons, desktop file checks, the Debian package, its manual page and its checks
  librsvg2-bin desktop-file-utils appstream dpkg-dev file help2man man-db lintian
  # the test server's TLS certificates
  openssl
  # a desktop keyring of the tests' own
  dbus-daemon gnome-keyring
  # the sound player; reading printed pages back in tests, with a font for CJK names on them
  qt6-multimedia-dev poppler-utils fonts-wqy-microhei
)

chronivo_install_deps() {
  local missing=()
  for p in "${chronivo_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

chronivo_build() {
  local dir=$1 type=$2
  shift 2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@"
  cmake --build "$dir"
}
