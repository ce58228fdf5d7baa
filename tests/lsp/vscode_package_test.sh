#!/usr/bin/env bash
# The VS Code extension of editors/vscode, packaged as a .vsix with @vscode/vsce
# in a build folder (its npm packages installed there, never in the tree): the
# grammar and the client tested with node, then the package's contents.
#   vscode_package_test.sh BUILD_FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$1

rm -rf "$build"
mkdir -p "$build"
cp -r "$root/editors/vscode/." "$build/"
cp "$root/LICENSE" "$build/LICENSE"
(cd "$build" && npm ci --no-audit --no-fund --loglevel=error)
node "$here/vscode_extension_test.js" "$build"

(cd "$build" && npx vsce package --allow-missing-repository --out brindlemark.vsix)
listing=$(unzip -Z1 "$build/brindlemark.vsix")
for file in extension/package.json extension/extension.js extension/language-configuration.json \
            extension/syntaxes/brindlemark.tmLanguage.json extension/node_modules/vscode-languageclient/node.js \
            extension/LICENSE.txt; do
    grep -qx "$file" <<< "$listing" || { echo "the .vsix lacks $file"; exit 1; }
done
# The tools that build and test it are no part of it.
if grep -q "node_modules/@vscode/vsce/\|node_modules/vscode-textmate/" <<< "$listing"; then
    echo "the .vsix holds the build's own tools"
    exit 1
fi
echo "VS Code extension: $build/brindlemark.vsix holds the grammar and the client"
