#!/usr/bin/env bash
# The marked-block paste of scripts/lib.sh, through which the benchmark
# scripts write their summaries into docs/benchmarks.md: a block's lines are
# replaced and nothing else; a page with broken markers is refused and left as
# it was; the stamp over a measurement names the commit and marks a tree with
# changes outside docs/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/scripts/lib.sh"
me=paste-block
work=$(mktemp -d)
on_exit 'rm -rf "$work"'

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# A page with two blocks and prose that a careless substitution would mangle:
# its head, the inside of block one, then its tail.
head='# Figures
Prose with & and \1 and $HOME, kept as it is.
<!-- one: begin -->'
tail='<!-- one: end -->
Between the blocks.
<!-- two: begin -->
<!-- two: end -->
`<!-- one: begin -->` quoted in a line is prose.'
page=$work/page.md
printf '%s\n' "$head" "old figures" "of block one" "$tail" >"$page"

# The body comes in as it is, characters that sed or awk would treat apart included.
body='first & second \1 $HOME `code`
  indented line'
paste_block "$page" one <<<"$body" || fail "paste_block refused a well-marked block"
# Only the block's inside changes: the head and the tail stay byte for byte.
expected=$(printf '%s\n' "$head" "$body" "$tail")
[[ $(cat "$page") == "$expected" ]] || fail "block one pasted wrongly:"$'\n'"$(cat "$page")"

# Pasting again, and pasting nothing, touch only the block's inside.
paste_block "$page" one <<<"$body"
[[ $(cat "$page") == "$expected" ]] || fail "a second paste changed the page"
paste_block "$page" two </dev/null
grep -qzF $'<!-- two: begin -->\n<!-- two: end -->\n' "$page" || fail "an empty paste left lines in block two"
[[ $(sed -n 4p "$page") == "first & second \\1 \$HOME \`code\`" ]] ||
    fail "an empty paste into block two changed block one"

# Pages a paste must refuse, each left byte for byte as it was.
refused() {  # refused NAME WHAT PAGE_TEXT
    local name=$1 what=$2
    printf '%s' "$3" >"$work/bad.md"
    cp "$work/bad.md" "$work/bad.before"
    if paste_block "$work/bad.md" "$name" <<<"new" 2>"$work/errors"; then
        fail "$what: pasted"
    fi
    cmp -s "$work/bad.md" "$work/bad.before" || fail "$what: the page was changed"
    [[ -s $work/errors ]] || fail "$what: no reason given"
}
refused one "no begin marker" $'text\n<!-- one: end -->\n'
refused one "no end marker" $'<!-- one: begin -->\ntext\n'
refused one "two begin markers" $'<!-- one: begin -->\n<!-- one: begin -->\n<!-- one: end -->\n'
refused one "two blocks of one name" \
    $'<!-- one: begin -->\n<!-- one: end -->\n<!-- one: begin -->\n<!-- one: end -->\n'
refused one "the end before the begin" $'<!-- one: end -->\n<!-- one: begin -->\n'
refused one "markers not alone on their lines" $' <!-- one: begin -->\n<!-- one: end --> x\n'
refused "One" "a name with a capital" $'<!-- One: begin -->\n<!-- One: end -->\n'
refused "a.b" "a name with a dot" $'<!-- a.b: begin -->\n<!-- a.b: end -->\n'
if paste_block "$work/missing.md" one <<<"new" 2>/dev/null; then
    fail "a missing page was pasted into"
fi
[[ ! -e $work/missing.md ]] || fail "a missing page was made"

# The stamp over a measurement: the commit, marked when a tracked file
# outside docs/ has changed, and the fenced text under it.
repo=$work/repo
mkdir -p "$repo/docs"
echo code >"$repo/code.cpp"
echo page >"$repo/docs/page.md"
git -C "$repo" init -q
git -C "$repo" add .
git -C "$repo" -c user.name=t -c user.email=t@example.com commit -qm start
commit=$(git -C "$repo" rev-parse --short HEAD)
stamp() { (cd "$repo" && measurement_stamp scripts/bench.sh --fast); }
clean="Measured by \`scripts/bench.sh --fast\` at commit $commit on $(date -u +%Y-%m-%d), on a machine with $(nproc) logical CPUs."
[[ $(stamp) == "$clean" ]] || fail "stamp of a clean tree: $(stamp)"
echo "a new figure" >>"$repo/docs/page.md"
[[ $(stamp) == "$clean" ]] || fail "a change in docs/ marked the commit: $(stamp)"
echo "changed" >>"$repo/code.cpp"
[[ $(stamp) == *"at commit $commit with uncommitted changes on "* ]] ||
    fail "a change to the code went unmarked: $(stamp)"

printf '<!-- m: begin -->\n<!-- m: end -->\n' >"$work/measured.md"
paste_measured_text "$work/measured.md" m "$clean" <<<"== summary: 1 2 3"
expected=$(printf '<!-- m: begin -->\n%s\n\n```text\n== summary: 1 2 3\n```\n<!-- m: end -->' "$clean")
[[ $(cat "$work/measured.md") == "$expected" ]] ||
    fail "measured text pasted wrongly:"$'\n'"$(cat "$work/measured.md")"

if ((failures > 0)); then
    echo "$failures check(s) of the block paste failed"
    exit 1
fi
echo "the block paste: all checks passed"
