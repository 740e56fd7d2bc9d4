#!/usr/bin/env bash
# Game code reaches the platform only through its interface headers: no backend or outside-library includes.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#include[[:space:]]*[<"](SDL|GL/|epoxy|AL/|al\.h|alc\.h|bullet|btBullet|Bullet|BulletCollision|BulletDynamics|LinearMath|sqlite3|nlohmann|stb_|platform/backend/|platform/SceneFormat\.h|platform/SceneValues\.h)'
bad=$(grep -rnE "$pattern" src/liner src/gameflow src/people src/world src/volcano 2>/dev/null || true)
if [ -n "$bad" ]; then
  echo "Game code includes a backend or outside-library header:" >&2
  echo "$bad" >&2
  exit 1
fi
echo "include check: ok"
