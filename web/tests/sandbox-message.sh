#!/usr/bin/env bash
# Where Chromium's sandbox cannot start for a user, the browser tests say so
# in one line that names the fix. The sandbox is taken away here as a machine
# without user namespaces for normal users would: Chromium starts as a normal
# user (4242) inside a user namespace that may make no further ones. Run from
# scripts/web.sh test, once the test tools are installed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

if ! unshare --user --map-root-user true 2>/dev/null; then
    echo "sandbox: skipped, since this user may make no user namespace to test in"
    exit 0
fi

cat >"$work/launch.mjs" <<EOF
import { withBrowser } from '$here/browsers.mjs';
try {
  await withBrowser('chromium', () => {});
  console.log('Chromium started');
} catch (error) {
  console.log(error.message);
}
process.exit(0);
EOF

# The inner namespace is made first; then the outer one, where this user is
# root, allows no more; only then does Chromium start in the inner one.
export work
unshare --user --map-root-user sh -c '
    unshare --user --map-user=4242 --map-group=4242 sh -c "
        touch \"\$work/inside\"
        while [ ! -e \"\$work/limited\" ]; do sleep 0.05; done
        exec node \"\$work/launch.mjs\"" &
    while [ ! -e "$work/inside" ]; do sleep 0.05; done
    echo 0 >/proc/sys/user/max_user_namespaces
    touch "$work/limited"
    wait
' >"$work/said" 2>&1

said=$(cat "$work/said")
if [[ $(wc -l <"$work/said") -eq 1 && $said == "Chromium's sandbox cannot start for "*"apt-get install chromium-sandbox"* ]]; then
    echo "ok: sandbox: without it the tests say: $said"
else
    echo "FAILED: sandbox: without it the tests say: $said"
    exit 1
fi
