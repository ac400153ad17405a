#!/usr/bin/env bash
# Runs scripts/host-ssh where it changes nothing: its help and the sshd configuration it writes,
# and every refusal of bad input (an unknown option, a bad account name or idle limit, an account
# it did not make, a folder that is not a world, a world that cannot be written), each said in
# one line with its exit status, and with nothing changed: no account, no sshd drop-in, the world
# as it was.
#
#   tests/scripts/host-ssh-test.sh path/to/host-ssh path/to/wayfarers path/to/sample-world
set -uo pipefail

script=$1
program=$(realpath "$2")
sample=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/host-ssh-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
account=wayfarers-test-$$

fail() {
    echo "FAILED: $*" >&2
    failures=$((failures + 1))
}

# Runs the script; checks the exit status and that standard error starts with the line expected.
expect() {
    local status=$1 said=$2
    shift 2
    local err
    err=$("$script" "$@" 2>&1 >/dev/null </dev/null)
    local got=$?
    [ "$got" = "$status" ] || fail "host-ssh $*: status $got, not $status ($err)"
    [ "$(printf '%s\n' "$err" | head -1)" = "host-ssh: $said" ] || fail "host-ssh $*: said '$err', not '$said'"
    # One line, and for a mistaken command line the way to the help after it.
    local lines
    lines=$(printf '%s\n' "$err" | wc -l)
    if [ "$status" = 2 ]; then
        [ "$lines" = 2 ] || fail "host-ssh $*: $lines lines"
    else
        [ "$lines" = 1 ] || fail "host-ssh $*: $lines lines"
    fi
}

# Nothing of the machine changed: no account and no drop-in for the account.
nothing_changed() {
    ! getent passwd "$account" >/dev/null || fail "$1: the account $account was made"
    [ ! -e "/etc/ssh/sshd_config.d/wayfarers-$account.conf" ] || fail "$1: a drop-in was written"
}

# --help says what it changes, in lines that fit a terminal.
help=$("$script" --help) || fail "--help failed"
for shown in "Run it as" "sshd_config.d" "--no-maintenance" "never edited" "Exit status"; do
    [[ $help == *"$shown"* ]] || fail "--help does not say '$shown'"
done
while IFS= read -r line; do
    [ ${#line} -le 80 ] || fail "--help line longer than 80: $line"
done <<<"$help"

# The configuration: the game alone, for the account alone, nothing forwarded.
config=$("$script" --show-config --account "$account" --world "$work/world" --program "$program" --idle-minutes 20)
for line in "Match User $account" \
    "    ForceCommand $program --world $work/world --wait --idle-minutes 20 --no-maintenance" \
    "    DisableForwarding yes" "    AllowTcpForwarding no" "    X11Forwarding no" "    PermitTunnel no" \
    "    AllowAgentForwarding no" "    PasswordAuthentication no"; do
    grep -qxF -- "$line" <<<"$config" || fail "--show-config lacks '$line'"
done
[ "$(grep -c '^Match' <<<"$config")" = 1 ] || fail "--show-config holds more than one Match block"
grep -qxF "    PasswordAuthentication yes" <<<"$("$script" --show-config --password --program "$program")" ||
    fail "--show-config --password does not accept passwords"

# Mistaken command lines: status 2, whoever runs it.
expect 2 "unknown option '--bogus'" --bogus
expect 2 "--account needs a value" --account
expect 2 "'Root Account' is not an account name (lower-case letters, digits, - and _, starting with a letter)" \
    --account "Root Account"
expect 2 "--idle-minutes needs a whole number of minutes from 1 to 1440, not 'soon'" --idle-minutes soon
expect 2 "the world folder's path may hold only letters, digits and . _ + - /: '$work/a world'" \
    --world "$work/a world" --program "$program"
nothing_changed "mistakes"

if [ "$(id -u)" != 0 ]; then
    expect 1 "run me as root (sudo scripts/host-ssh ...); nothing was changed" --program "$program"
    echo "host-ssh-test: not root, so the refusals that root alone reaches were not tried"
    exit $((failures > 0))
fi

# A folder that is not a world, and one that is but cannot be written: status 1, nothing changed.
mkdir -p "$work/notes"
echo "a shopping list" >"$work/notes/list.txt"
expect 1 "$work/notes is not a WAYFARERS world (it has no core/main.txt); give a world, an empty folder or a new one" \
    --account "$account" --world "$work/notes" --program "$program"
[ "$(cat "$work/notes/list.txt")" = "a shopping list" ] && [ "$(ls -A "$work/notes")" = list.txt ] ||
    fail "the folder that is not a world was changed"
nothing_changed "not a world"

expect 1 "the account root exists and was not made by this script; choose another name with --account" \
    --account root --world "$work/fresh" --program "$program"
[ ! -e "$work/fresh" ] || fail "a world was made for an account that was refused"

cp -r "$sample" "$work/world"
before=$(cd "$work/world" && find . -type f -exec md5sum {} + | sort)
if unshare -m true 2>/dev/null; then
    unshare -m bash -c 'mount --bind -o ro "$1" "$1" && exec "$2" --account "$3" --world "$1" --program "$4" </dev/null' \
        _ "$work/world" "$script" "$account" "$program" >/dev/null 2>"$work/said"
    status=$?
    [ "$status" = 1 ] || fail "a read-only world: status $status"
    [ "$(cat "$work/said")" = "host-ssh: the world folder $work/world cannot be written" ] ||
        fail "a read-only world: said '$(cat "$work/said")'"
    nothing_changed "a read-only world"
else
    echo "host-ssh-test: no private mount namespace here, so the read-only world was not tried"
fi
[ "$(cd "$work/world" && find . -type f -exec md5sum {} + | sort)" = "$before" ] || fail "the world changed"

exit $((failures > 0))
