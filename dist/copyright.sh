#!/usr/bin/env bash
# Writes the package's copyright file: our own notice, then, for the self-contained viewer's
# runtime folder (copied into every project, so it goes onto discs), which Debian package
# each bundled file came from and that package's copyright text, once per source package.
# Usage: dist/copyright.sh <notice> <output> [<runtime folder> [<installed path of it>]]
set -euo pipefail
notice=$1
out=$2
runtime=${3:-}
installed=${4:-}

tmp="$out.tmp"
trap 'rm -f "$tmp"' EXIT
cat "$notice" > "$tmp"

if [ -n "$runtime" ] && [ -d "$runtime" ]; then
  declare -A files_of=() version_of=() doc_of=()
  sources=()
  while IFS= read -r -d '' f; do
    rel=${f#"$runtime"/}
    # The runtime's own licence list (made from these same packages) is ours.
    [ "$rel" = Lizenzen.txt ] && continue
    # The bundle names libraries by their soname and keeps Qt's folder names below Qt's own
    # folders for plugins and translations, so the tail of the path finds the installed file.
    case $rel in
      lib/*) pattern="*/$(basename "$rel")" ;;
      *) pattern="*/qt6/$rel" ;;
    esac
    owner=$(dpkg-query -S "$pattern" 2>/dev/null | awk -F': ' -v want="${pattern#\*}" '
      { n = split($2, p, ", "); for (i = 1; i <= n; i++) if (substr(p[i], length(p[i]) - length(want) + 1) == want) { print $1; exit } }') || true
    if [ -z "$owner" ]; then
      echo "copyright.sh: no Debian package installed $rel" >&2
      exit 1
    fi
    pkg=${owner%%,*}
    pkg=${pkg%%:*}
    src=$(dpkg-query -W -f='${source:Package}' "$pkg")
    if [ -z "${files_of[$src]+x}" ]; then
      sources+=("$src")
      files_of[$src]=""
      version_of[$src]=$(dpkg-query -W -f='${source:Version}' "$pkg")
      doc_of[$src]="/usr/share/doc/$pkg/copyright"
    fi
    files_of[$src]+="  $rel"$'\n'
  done < <(find "$runtime" -type f -print0 | sort -z)

  {
    echo
    echo "Files from Debian packages in the viewer's runtime folder"
    echo
    if [ -n "$installed" ]; then
      echo "The viewer in ${installed%/*}, which Lumerando Creator copies into every project"
      echo "so that it also starts from a disc on computers without Lumerando, carries in"
      echo "$installed copies of files from the Debian source packages below."
    else
      echo "The viewer beside this folder, made to start from a disc on computers without"
      echo "Lumerando, carries in this folder copies of files from the Debian source packages below."
    fi
    echo "They stay under their own licences, given after the list as each package states them."
    for src in "${sources[@]}"; do
      echo
      echo "$src ${version_of[$src]}:"
      printf '%s' "${files_of[$src]}"
    done
    for src in "${sources[@]}"; do
      echo
      echo "--------------------------------------------------------------------------------"
      echo "$src: ${doc_of[$src]}"
      echo "--------------------------------------------------------------------------------"
      cat "${doc_of[$src]}"
    done
  } >> "$tmp"
fi
mv "$tmp" "$out"
trap - EXIT
