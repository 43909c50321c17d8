#!/usr/bin/env bash
# Redraws the mesh pictures and quoted figures in docs/, and its target graph.
# Builds the default preset's refresh-docs target, which runs spherediagram
# over docs/ and redraws the target graph in docs/architecture.md; the docs
# tests fail when these are out of date.
#
# Usage: scripts/docs-figures.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
answer_help "$@"
(($# == 0)) || usage_error "no arguments expected"

scripts/deps.sh build
configure_and_build --preset default -- refresh-docs
