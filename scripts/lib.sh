# Shared by the project's scripts. Not meant to be run on its own.

PROJECT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# JUCE comes from Debian's source package of this version and suite, unpacked here.
JUCE_DIR="$PROJECT_DIR/third_party/juce"
JUCE_VERSION="8.0.6+ds-2"
JUCE_SUITE="trixie"
BUILD_DIR="$PROJECT_DIR/build"
BUNDLE_NAME="Quelvar Brenmark.vst3"
BUNDLE_DIR="$BUILD_DIR/bundle/$BUNDLE_NAME"

die() { printf '%s: %s\n' "$(basename "$0")" "$*" >&2; exit 1; }

build_jobs() { nproc 2>/dev/null || echo 2; }

# Compiler cache: keyed relative to the project, so that clones in other folders share it.
export CCACHE_BASEDIR="$PROJECT_DIR"
export CCACHE_NOHASHDIR=1
launcher_args() {
    if command -v ccache >/dev/null; then
        echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
    fi
}

have_benchmark() { [ -f /usr/include/benchmark/benchmark.h ]; }

# Prints how to run 32-bit x86 programs here: nothing when the kernel runs them itself,
# otherwise qemu-i386.
i386_emulator() {
    local probe
    probe="$(mktemp -d)"
    printf 'int main(void){return 0;}\n' > "$probe/probe.c"
    if gcc -m32 "$probe/probe.c" -o "$probe/probe" 2>/dev/null && "$probe/probe" 2>/dev/null; then
        rm -rf "$probe"
        return 0
    fi
    rm -rf "$probe"
    command -v qemu-i386 >/dev/null || die "32-bit programs cannot run here and qemu-i386 is missing: install qemu-user"
    command -v qemu-i386
}

# configure_and_build NAME [cmake args...]
configure_and_build() {
    local name="$1"; shift
    local dir="$BUILD_DIR/$name"
    mkdir -p "$BUILD_DIR"
    echo "-- build $name"
    # shellcheck disable=SC2046
    cmake -S "$PROJECT_DIR" -B "$dir" -G Ninja $(launcher_args) \
        "-DBRENMARK_TEST_BUNDLE=$BUNDLE_DIR" "$@" >"$dir.configure.log" 2>&1 \
        || { cat "$dir.configure.log" >&2; die "configuring $name failed"; }
    cmake --build "$dir" --parallel "$(build_jobs)"
}

# The VST3 bundle that the build NAME made, as CMake records it.
built_bundle() {
    local record="$BUILD_DIR/$1/vst3-bundle-path.txt"
    [ -f "$record" ] || die "the $1 build records no bundle in $record"
    cat "$record"
}

# One bundle with both modules. 32-bit hosts that name the folder after `uname -m` look
# for i686-linux, so that name leads to the i386 module too.
assemble_bundle() {
    local x64 x86
    x64="$(built_bundle x86_64)"
    x86="$(built_bundle i386)"
    [ -f "$x64/Contents/x86_64-linux/Quelvar Brenmark.so" ] || die "the x86_64 module is missing"
    [ -f "$x86/Contents/i386-linux/Quelvar Brenmark.so" ] || die "the i386 module is missing"
    [ -f "$x64/Contents/Resources/moduleinfo.json" ] || die "the module manifest is missing"

    rm -rf "$BUNDLE_DIR"
    mkdir -p "$BUNDLE_DIR/Contents/Resources"
    cp -a "$x64/Contents/x86_64-linux" "$BUNDLE_DIR/Contents/"
    cp -a "$x86/Contents/i386-linux" "$BUNDLE_DIR/Contents/"
    ln -s i386-linux "$BUNDLE_DIR/Contents/i686-linux"
    cp -a "$x64/Contents/Resources/moduleinfo.json" "$BUNDLE_DIR/Contents/Resources/"
    echo "-- bundle: $BUNDLE_DIR"
}
