#!/usr/bin/env python3
"""Prints scene files compactly: whatever fits on one line within the width stays on it.

  tools/format_scene.py FILE_OR_FOLDER...          reprint the files in place
  tools/format_scene.py --check FILE_OR_FOLDER...  list files that are not formatted (exit 1 when any)
  tools/format_scene.py --stdout FILE              print one file's formatted text

A folder stands for every .json file under it. Keys keep their order and values are never changed: the
formatted text reads back (json.load) equal to the original, or the file is left alone with an error.
The output depends only on the values, so formatting a formatted file changes nothing.
"""

import argparse
import json
import os
import sys

WIDTH = 110
INDENT = 2


class DuplicateKey(ValueError):
    pass


def _pairs(pairs):
    out = {}
    for k, v in pairs:
        if k in out:
            raise DuplicateKey("the key %s appears twice in one object" % json.dumps(k))
        out[k] = v
    return out


def load(text):
    return json.loads(text, object_pairs_hook=_pairs)


def inline(value):
    """One-line text of a value, with a space after each comma and colon."""
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _is_scalar(value):
    return not isinstance(value, (dict, list))


def _fill(items, indent, more=False):
    """Short items several to a line, each line within the width (a list of numbers, a curve's keys);
    `more`: further items follow, so the last one takes a comma too."""
    pad = " " * indent
    lines, line = [], ""
    for i, text in enumerate(items):
        piece = text + ("," if more or i < len(items) - 1 else "")
        if line and len(pad) + len(line) + 1 + len(piece) > WIDTH:
            lines.append(pad + line)
            line = piece
        else:
            line = piece if not line else line + " " + piece
    if line:
        lines.append(pad + line)
    return lines


def fmt(value, indent, lead, trail=0):
    """The text of `value` starting at column `indent + lead` (lead: what stands before it on its line;
    trail: what follows it, a comma or nothing)."""
    one = inline(value)
    if _is_scalar(value) or indent + lead + len(one) + trail <= WIDTH:
        return one
    inner = indent + INDENT
    pad = " " * inner
    if isinstance(value, dict):
        # Pairs with a plain value (text, number, a list of those) share lines; the others get their own.
        lines, packed = [], []
        items = list(value.items())
        for i, (k, v) in enumerate(items):
            key = json.dumps(k, ensure_ascii=False) + ": "
            trail = int(i < len(items) - 1)
            pair = key + inline(v)
            plain = _is_scalar(v) or (isinstance(v, list) and all(_is_scalar(x) for x in v))
            if plain and inner + len(pair) + trail <= WIDTH:
                packed.append(pair)
                continue
            lines += _fill(packed, inner, more=True)
            packed = []
            lines.append(pad + key + fmt(v, inner, len(key), trail) + ("," if trail else ""))
        lines += _fill(packed, inner)
        return "{\n" + "\n".join(lines) + "\n" + " " * indent + "}"
    # A list of scalars or of short one-line lists is filled line by line; anything else is one per line.
    texts = [inline(v) for v in value]
    if all(_is_scalar(v) or (isinstance(v, list) and all(_is_scalar(x) for x in v)) for v in value) and all(
        inner + len(t) + 1 <= WIDTH for t in texts
    ):
        return "[\n" + "\n".join(_fill(texts, inner)) + "\n" + " " * indent + "]"
    parts = [pad + fmt(v, inner, 0, int(i < len(value) - 1)) for i, v in enumerate(value)]
    return "[\n" + ",\n".join(parts) + "\n" + " " * indent + "]"


def format_text(text):
    """The formatted text of a scene file's text (ends with a newline)."""
    value = load(text)
    out = fmt(value, 0, 0) + "\n"
    if load(out) != value:
        raise ValueError("formatting would change a value")
    if fmt(load(out), 0, 0) + "\n" != out:
        raise ValueError("formatting is not stable on this file")
    return out


def scene_files(paths):
    for p in paths:
        if os.path.isdir(p):
            for root, dirs, files in os.walk(p):
                dirs.sort()
                for f in sorted(files):
                    if f.endswith(".json"):
                        yield os.path.join(root, f)
        else:
            yield p


def main(argv):
    ap = argparse.ArgumentParser(description="Print scene JSON compactly.")
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--check", action="store_true", help="list files that are not formatted; change nothing")
    mode.add_argument("--stdout", action="store_true", help="print the formatted text instead of writing it")
    ap.add_argument("paths", nargs="+")
    args = ap.parse_args(argv)

    bad = failed = 0
    for path in scene_files(args.paths):
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            out = format_text(text)
        except (OSError, ValueError) as e:
            print("%s: %s" % (path, e), file=sys.stderr)
            failed += 1
            continue
        if args.stdout:
            sys.stdout.write(out)
        elif args.check:
            if out != text:
                print("%s: not formatted (run tools/format_scene.py %s)" % (path, path), file=sys.stderr)
                bad += 1
        elif out != text:
            with open(path, "w", encoding="utf-8") as f:
                f.write(out)
            print("formatted " + path)
    return 1 if bad or failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
