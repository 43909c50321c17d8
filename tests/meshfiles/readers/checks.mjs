// Counting checks: each prints one line, and the run ends with
// "N passed, N failed" and a failure status when any failed.

let passed = 0;
let failed = 0;

export function check(what, ok, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok      ${what}`);
  } else {
    failed++;
    console.log(`FAILED  ${what}${detail ? `: ${detail}` : ''}`);
  }
}

export function finish() {
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}
