#!/usr/bin/env bash
# Lists the tests of a ctest run that did not run, each with its reason.
# It reads the JUnit report that ctest writes with --output-junit. The reason is what
# the test printed: a GoogleTest skip message, or the line of a test that this
# build leaves out (see add_left_out_tests in tests/CMakeLists.txt).
#
# Usage: scripts/skipped-tests.sh JUNIT_FILE
set -euo pipefail
source "$(dirname "$0")/lib.sh"
answer_help "$@"

(($# == 1)) || usage_error "one JUnit report expected"
report=$1
[[ -f $report ]] || usage_error "no report at $report"

awk '
function unescape(text) {
    gsub(/&lt;/, "<", text); gsub(/&gt;/, ">", text); gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "\047", text); gsub(/&amp;/, "\\&", text)
    return text
}
function attribute(line, key,    rest) {
    rest = line
    if (!sub(".*[ \t]" key "=\"", "", rest)) return ""
    sub(/".*/, "", rest)
    return unescape(rest)
}
/<testcase / {
    name = attribute($0, "name"); status = attribute($0, "status")
    output = 0; skipping = 0; reason = ""; first = ""
    next
}
/<system-out>/ { output = 1; sub(/.*<system-out>/, "") }
output {
    line = $0
    if (sub(/<\/system-out>.*/, "", line)) output = 0
    line = unescape(line)
    if (line ~ /^\[  SKIPPED \]/) skipping = 0
    else if (skipping) reason = reason (reason == "" ? "" : " ") line
    else if (line ~ /: Skipped$/) skipping = 1
    else if (line ~ /^left out: /) { sub(/^left out: /, "", line); reason = line }
    if (first == "" && line != "") first = line
    next
}
/<\/testcase>/ && (status == "notrun" || status == "disabled") {
    if (reason == "") reason = (status == "disabled" ? "disabled" : first)
    if (reason == "") reason = "no reason given"
    lines[++count] = "  " name ": " reason
}
END {
    if (count == 0) { print "Every test ran: none was skipped or left out."; exit }
    print count " test" (count == 1 ? "" : "s") " did not run:"
    for (i = 1; i <= count; ++i) print lines[i]
}
' "$report"
