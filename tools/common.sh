# Shared by run.sh and test.sh, which source it from the top of the checkout.

# install_packages game|all
install_packages() {
    local wanted package missing=()
    if [[ $1 == all ]]; then wanted=$(cat tools/packages.txt); else wanted=$(sed '/^\[tests\]/q' tools/packages.txt); fi
    if ! command -v dpkg-query >/dev/null; then
        echo "This is not Debian: make sure that the counterparts of tools/packages.txt are installed." >&2
        return
    fi
    for package in $(grep -E '^[a-z]' <<<"$wanted"); do
        [[ $(dpkg-query -W -f='${db:Status-Status}\n' "$package" 2>/dev/null) =~ (^|$'\n')installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    echo "Installing missing packages: ${missing[*]}"
    local as_root=()
    ((EUID == 0)) || as_root=(sudo)
    "${as_root[@]}" apt-get update
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

# build PRESET [TARGET...]
build() {
    local preset=$1
    shift
    [[ -f build/$preset/build.ninja ]] || cmake --preset "$preset" --log-level=WARNING
    ninja -C "build/$preset" "$@"
}
