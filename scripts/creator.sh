#!/usr/bin/env bash
# Installs what is needed, builds the suite and starts the creator from the build folder,
# with the demo project in its store (build/creator/Projects/). Arguments go to the creator.
exec bash "$(dirname "$0")/demo.sh" creator "$@"
