# Shared by the scripts beside it: goes to the project's root, installs what is missing, builds.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

jobs=${SPINROLL_JOBS:-$(getconf _NPROCESSORS_ONLN)}

packages=(
    g++ cmake ninja-build ccache mold pkg-config juce-modules-source juce-tools
    libasound2-dev libjack-jackd2-dev libcurl4-openssl-dev libfreetype-dev libfontconfig-dev
    libx11-dev libxcomposite-dev libxcursor-dev libxext-dev libxinerama-dev libxrandr-dev libxrender-dev libxtst-dev
    libpng-dev libjpeg-dev libflac-dev libvorbis-dev libogg-dev zlib1g-dev
    libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox fonts-dejavu-core
    # The benchmarks' yardstick is built only where its header was there at the first build, so it comes with every build.
    ladspa-sdk
)

install_packages() {
    if ! command -v apt-get >/dev/null; then
        echo "This is not Debian. The build needs the equivalents of: $*" >&2
        return
    fi

    local package missing=() as_root=()
    for package in "$@"; do
        [[ $(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null) == installed* ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0

    echo "Installing ${missing[*]}"
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    install_packages "${packages[@]}"

    # The compiler's cache stays out of the home folder, unless one is there already or the user has named one.
    [[ -n ${CCACHE_DIR:-} || -d ${HOME:-}/.cache/ccache ]] || export CCACHE_DIR=$PWD/build/ccache

    # The JUCE 8 preset installs JUCE into its build folder while it configures, with as many jobs as the build.
    local settings=()
    [[ $preset != juce8 || -z ${SPINROLL_JUCE8_SOURCE:-} ]] || settings+=("-DSPINROLL_JUCE_SOURCE=$SPINROLL_JUCE8_SOURCE")
    CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --preset "$preset" "${settings[@]}"
    cmake --build "build/$preset" --parallel "$jobs" --target "${@:-all}"
}
