#!/bin/bash
# shellcheck disable=SC2016 # a generator's body is its own text, expanded when it runs
# scripts/figures on documents and generators of this test's own: which
# regions it rewrites and which it keeps, what --check reports, and when a
# missing build is a note and when a failure.
set -uo pipefail
figures=$(realpath "$(dirname "$0")/../../scripts/figures")
scratch=$(mktemp -d /tmp/figures-test.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir "$scratch/generators"
generator() { # name, body
  printf '#!/bin/sh\n%s\n' "$2" >"$scratch/generators/$1"
  chmod +x "$scratch/generators/$1"
}
generator table 'printf "| a | 1 |\n| b | %s |\n" "$1"'
generator size 'echo "about $1 KB"'
generator absent 'echo build/nowhere; exit 77'
generator broken 'exit 3'
export FIGURES_GENERATORS=$scratch/generators

document() { # text
  printf '%s\n' "$1" >"$scratch/doc.md"
}
run() { # expected status, what, arguments...
  local expected=$1 what=$2 status=0
  shift 2
  CI=${ci:-} "$figures" "$@" "$scratch/doc.md" >"$scratch/out" 2>&1 || status=$?
  [ "$status" -eq "$expected" ] || { fail "$what: status $status, not $expected"; cat "$scratch/out" >&2; }
}
expect_document() { # what, text
  printf '%s\n' "$2" | cmp -s - "$scratch/doc.md" || { fail "$1: the document is now"; cat "$scratch/doc.md" >&2; }
}

stale='Intro, kept.
<!-- figures: table 7 -->
| old | row |
<!-- /figures -->
A sentence of <!-- figures: size 25 -->about 20 KB<!-- /figures --> and <!-- figures: size 9 -->x<!-- /figures --> in all.'
fresh='Intro, kept.
<!-- figures: table 7 -->
| a | 1 |
| b | 7 |
<!-- /figures -->
A sentence of <!-- figures: size 25 -->about 25 KB<!-- /figures --> and <!-- figures: size 9 -->about 9 KB<!-- /figures --> in all.'

document "$stale"
run 1 "check of a stale document" --check
expect_document "check writes nothing" "$stale"
grep -q '^+| b | 7 |$' "$scratch/out" || fail "check shows no difference for the table"
run 0 "rewrite" 
expect_document "rewrite of both kinds of region" "$fresh"
run 0 "check of the rewritten document" --check
run 0 "a second rewrite"
expect_document "a rewrite of a fresh document" "$fresh"

kept='<!-- figures: absent -->
| as it | stands |
<!-- /figures -->
Inline <!-- figures: absent -->as it stands<!-- /figures -->.'
document "$kept"
run 0 "a missing build, outside CI" --check
grep -q 'skipped, no build in build/nowhere' "$scratch/out" || fail "no note of the skipped figure"
ci=true run 0 "a missing build under CI that this build need not make" --check --require "$scratch/elsewhere"
# From the source tree, where --require names its builds (in this shell,
# so that a failure counts).
pushd "$(dirname "$figures")/.." >/dev/null || exit 1
ci=true run 1 "a missing build under CI that this build should make" --check --require build/nowhere
run 1 "a missing build outside CI that this build should make" --check --require build/nowhere
popd >/dev/null || exit 1
run 0 "rewrite with a missing build"
expect_document "regions without a build are kept" "$kept"

for broken in '<!-- figures: unknown -->
<!-- /figures -->' '<!-- figures: broken -->
x
<!-- /figures -->' '<!-- figures: table 1 -->
| never | closed |' 'Inline <!-- figures: size 1 -->never closed.'; do
  document "$broken"
  run 1 "a region that cannot be made: $broken" --check
  run 1 "a rewrite of a region that cannot be made: $broken"
done

[ "$failures" -eq 0 ] && echo "scripts/figures: all cases passed"
exit $((failures != 0))
