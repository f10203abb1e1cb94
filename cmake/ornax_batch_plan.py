#!/usr/bin/env python3
"""Plans a library's batches (cmake/OrnaxLibrary.cmake): the files in their order, each put in the
first batch that has room and whose files it shares no file-local name with.

A file's local names are those that only it can see: what it declares static at file scope or in
an anonymous namespace, its file-scope constants, types and enumerators, and every name of the
code's own form for them (s_...). Two files share one
when either mentions a name the other declares so; in one batch the second would clash with it
or, worse, call the first's overload in silence. A file's using-directives at file scope reach
the files after it, so it shares a batch only with files that have the same ones.

Usage: ornax_batch_plan.py [--cache FILE] SIZE FILE...   Prints one batch a line, its files separated by ";".
"""
import json
import os
import re
import sys

TOKEN = re.compile(r"\b[A-Za-z_]\w*\b")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
KEYWORDS = {"static", "const", "constexpr", "inline", "volatile", "unsigned", "signed", "struct",
            "class", "enum", "union", "typedef", "using", "extern", "template", "typename",
            "operator", "noexcept", "override", "final", "mutable", "thread_local", "auto",
            "void", "int", "char", "long", "short", "float", "double", "bool"}


def strip(text):
    """The text without comments, literals' contents and preprocessor lines."""
    text = re.sub(r"//[^\n]*|/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'R"(\w*)\((?:.|\n)*?\)\1"', '""', text)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    # directives (with their continuation lines)
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", " ", text, flags=re.M)


def declared(head):
    """The name a declaration's head declares (a function's, a variable's or a type's)."""
    head = " ".join(head.split())
    m = re.search(r"\b(?:struct|class|union|enum(?:\s+class|\s+struct)?)\s+(\w+)\s*(?::[^()]*)?$", head)
    if m:
        return m.group(1)
    m = re.search(r"\btypedef\b.*?(\w+)\s*(?:\[[^\]]*\]\s*)*$", head) or re.search(r"^using\s+(\w+)\s*=", head)
    if m:
        return m.group(1)
    m = re.search(r"(\w+)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^=]*)?$", head)
    if m and "=" not in head.split("(")[0]:
        return m.group(1)
    m = re.search(r"(\w+)\s*(?:\[[^\]]*\]\s*)*(?:=.*)?$", head.split("=")[0] + "=")
    return m.group(1) if m else None


def local_names(text):
    """The file-local names of a file's stripped text, and its using-directives at file scope."""
    names, usings = set(), set()

    def scan(body, anonymous):
        i, n, start = 0, len(body), 0
        while i < n:
            c = body[i]
            if c == ";" or c == "{":
                head = body[start:i].strip()
                close = i
                if c == "{":
                    depth, close = 1, i + 1
                    while close < n and depth:
                        depth += {"{": 1, "}": -1}.get(body[close], 0)
                        close += 1
                    inner = body[i + 1:close - 1]
                    m = re.match(r"^(?:inline\s+)?namespace\s*(\w*)\s*$", head)
                    if m:
                        # an anonymous namespace's names are the file's own; a named one's are not
                        if not m.group(1):
                            scan(inner, True)
                        start = i = close
                        continue
                    if re.match(r'^extern\s*""$', head):
                        scan(inner, anonymous)
                        start = i = close
                        continue
                    if re.search(r"\benum\b", head) and not re.search(r"\benum\s+(class|struct)\b", head):
                        for e in inner.split(","):
                            m = re.match(r"\s*(\w+)", e)
                            if m and (anonymous or not head.startswith("extern")):
                                names.add(m.group(1))
                    # a type or an initialiser goes on to its ";" (`struct {...} s_x;`, `= {...};`);
                    # a function's body ends at its brace
                    if not re.search(r"\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^=]*)?$", head) or "=" in head:
                        end = close
                        while end < n and body[end] not in ";{}":
                            end += 1
                        tail = body[close:end].strip()
                        if end < n and body[end] == ";":
                            m = re.match(r"(\w+)", tail)
                            if m and (anonymous or head.startswith(("static", "typedef"))):
                                names.add(m.group(1))
                            close = end + 1
                        head = head.rstrip("= ")
                    mark(head, anonymous)
                    start = i = close
                    continue
                mark(head, anonymous)
                start = i = close + 1
                continue
            i += 1

    def mark(head, anonymous):
        head = re.sub(r"^(?:template\s*<[^{;]*?>\s*)+", "", head).strip()
        head = re.sub(r"\[\[[^\]]*\]\]\s*", "", head).strip()
        if not head or head.startswith(("extern ", "friend ", "return ", "static_assert")):
            return
        if head.startswith("using namespace"):
            if not anonymous:
                usings.add(" ".join(head.split()))
            return
        m = re.match(r"^[A-Z][A-Z0-9_]*\s*\((.*)\)$", head, flags=re.S)
        if m and not anonymous:
            # a macro of the file's own that declares what its arguments name
            names.update(w for w in TOKEN.findall(m.group(1)) if w not in KEYWORDS)
            return
        function = re.search(r"\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^=]*)?$", head) and \
            "=" not in head.split("(")[0]
        if anonymous or head.startswith("static "):
            local = True
        elif function:
            local = False  # a function of the program's, or a class's member
        else:
            # types, and constants (internal linkage at namespace scope)
            local = re.match(r"^(?:typedef|enum|struct|class|union|using)\b", head) or \
                re.search(r"\b(?:const|constexpr)\b", head.split("=")[0])
        if not local:
            return
        for part in split_declarators(head):
            name = declared(part)
            if name and name not in KEYWORDS and not re.search(r"::\s*" + name + r"\b", part):
                names.add(name)

    scan(text, False)
    return names, usings


def split_declarators(head):
    """`static int a = 1, b[2]` -> ["static int a = 1", "int b[2]"] (commas outside brackets)."""
    parts, depth, cur = [], 0, ""
    for c in head:
        depth += {"(": 1, "<": 1, "[": 1, ")": -1, ">": -1, "]": -1}.get(c, 0)
        if c == "," and depth == 0:
            parts.append(cur)
            cur = "int "
        else:
            cur += c
    parts.append(cur)
    return parts


def main():
    args = sys.argv[1:]
    cache_path = None
    if args[0] == "--cache":
        cache_path, args = args[1], args[2:]
    size, files = int(args[0]), args[1:]
    # What was read of each file, kept while the file is unchanged (cmake runs before every build).
    cache = {}
    if cache_path and os.path.exists(cache_path):
        try:
            with open(cache_path) as f:
                cache = json.load(f)
        except ValueError:
            cache = {}
    local, usings, tokens = {}, {}, {}
    changed = False
    for f in files:
        st = os.stat(f)
        key = [st.st_mtime_ns, st.st_size]
        if f in cache and cache[f][0] == key:
            names, using, words = cache[f][1:]
        else:
            with open(f, errors="replace") as source:
                text = strip(source.read())
            names, using = local_names(text)
            words = TOKEN.findall(text)
            cache[f] = [key, sorted(names), sorted(using), sorted(set(words))]
            changed = True
        local[f], usings[f], tokens[f] = set(names), set(using), set(words)
    if cache_path and changed:
        with open(cache_path + ".new", "w") as out:
            json.dump(cache, out)
        os.replace(cache_path + ".new", cache_path)

    # A file sees the names of the project's headers it includes too (one may declare a name
    # that another file of the batch keeps to itself).
    root = os.path.commonpath([os.path.dirname(os.path.abspath(f)) for f in files])
    while os.path.basename(root) not in ("src", "") and os.path.dirname(root) != root:
        root = os.path.dirname(root)
    headers = {}
    for folder, _, names_ in os.walk(root):
        for h in names_:
            if h.endswith((".h", ".hpp")):
                headers.setdefault(h, []).append(os.path.join(folder, h))
    seen_headers = {}

    def header_tokens(path, busy):
        if path in seen_headers:
            return seen_headers[path]
        busy.add(path)
        with open(path, errors="replace") as source:
            raw = source.read()
        words = set(TOKEN.findall(strip(raw)))
        for inc in INCLUDE.findall(raw):
            for h in resolve(path, inc):
                if h not in busy:
                    words |= header_tokens(h, busy)
        seen_headers[path] = words
        return words

    def resolve(includer, inc):
        near = os.path.join(os.path.dirname(includer), inc)
        if os.path.exists(near):
            return [os.path.normpath(near)]
        return headers.get(os.path.basename(inc), [])

    for f in files:
        with open(f, errors="replace") as source:
            raw = source.read()
        seen = set()
        for inc in INCLUDE.findall(raw):
            for h in resolve(f, inc):
                seen |= header_tokens(h, set())
        # the code's own names for file-local things (s_...), however they are declared (a macro
        # may make them), but for those its headers declare for the files of its folder
        local[f] |= {w for w in tokens[f] if w.startswith("s_")} - seen
        tokens[f] |= seen

    def apart(a, b):
        return usings[a] != usings[b] or local[a] & tokens[b] or local[b] & tokens[a]

    batches = []
    for f in files:
        for batch in batches:
            if len(batch) < size and not any(apart(f, g) for g in batch):
                batch.append(f)
                break
        else:
            batches.append([f])
    for batch in batches:
        print(";".join(batch))


if __name__ == "__main__":
    main()
