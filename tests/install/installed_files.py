#!/usr/bin/env python3
# SPDX-License-Identifier: ISC
"""Checks installs against installed-files.txt, the one list of what we install.

  installed_files.py stage BUILD WORK [--prefix P]
      Stages the plugin component, then everything, from the build tree BUILD
      under WORK (DESTDIR), each time comparing the files with the list; finds
      no path of the source or build tree in any of them (what `strings` would
      show) and, when the build strips, no symbol table; then runs the staged
      uninstaller, which must leave no file and no folder of ours.
  installed_files.py deb FILE.deb [--tree DIR]...
      the package holds exactly the list, stripped, with no path of DIR in it
  installed_files.py installed PACKAGE  dpkg's record and the disk agree with the list
  installed_files.py removed            nothing of the list is left under /usr
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Every other <where> in the list is a plug-in format with its own folder.
ROOTS = ("prefix", "cmake", "package")
PACKAGE_PREFIX = "/usr"


def read_list():
    entries = []
    with open(os.path.join(HERE, "installed-files.txt")) as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if line:
                where, path = line.split()
                entries.append((where, path))
    return entries


def expected(prefix, format_dir, kinds):
    """Absolute paths for the entries whose <where> is in kinds ("formats" for every format)."""
    paths = []
    for where, path in read_list():
        if where in ROOTS:
            if where in kinds:
                paths.append(os.path.join(prefix, path))
        elif "formats" in kinds:
            paths.append(os.path.join(format_dir(where), path))
    return sorted(paths)


def files_under(root):
    found = []
    for dirpath, _, names in os.walk(root):
        for name in names:
            found.append(os.path.join(dirpath, name))
    return sorted(found)


def compare(what, found, wanted):
    missing = sorted(set(wanted) - set(found))
    extra = sorted(set(found) - set(wanted))
    if missing or extra:
        text = "".join("\n  missing: " + p for p in missing) + "".join("\n  not in the list: " + p for p in extra)
        raise SystemExit(f"{what}: the files differ from installed-files.txt:{text}")


def read_cache(build):
    cache = {}
    with open(os.path.join(build, "CMakeCache.txt")) as lines:
        for line in lines:
            if line.startswith(("#", "//")) or "=" not in line or ":" not in line.split("=", 1)[0]:
                continue
            key, value = line.rstrip("\n").split("=", 1)
            cache[key.split(":", 1)[0]] = value
    return cache


def is_on(value):
    return value.upper() in ("ON", "1", "TRUE", "YES", "Y")


def is_elf(path):
    with open(path, "rb") as f:
        return f.read(4) == b"\x7fELF"


def check_no_tree_paths(files, trees):
    for path in files:
        with open(path, "rb") as f:
            data = f.read()
        for tree in trees:
            if tree.encode() in data:
                raise SystemExit(f"{path} holds the path of the tree it was built in: {tree}")


def check_stripped(files):
    for path in files:
        if not is_elf(path):
            continue
        sections = subprocess.run(["readelf", "-S", "-W", path], capture_output=True, text=True, check=True).stdout
        for section in (".symtab", ".debug_info"):
            if section in sections:
                raise SystemExit(f"{path} is not stripped: it has {section}")


def inside_build_tree(path):
    while path not in ("/", ""):
        if os.path.isfile(os.path.join(path, "CMakeCache.txt")):
            return True
        path = os.path.dirname(path)
    return False


def check_tool_finds_its_plugin(staged, prefix, vst_dir, user_home):
    """The staged tool, given no plug-in, opens the staged one: the user's copy
    in a per-user install, the one under its own prefix in a system-wide one."""
    if user_home is None and (vst_dir != os.path.join(prefix, "lib/vst") or inside_build_tree(staged)):
        return  # it would find the build tree's or another folder's copy first
    home = staged + user_home if user_home else os.path.join(os.path.dirname(staged), "empty-home")
    os.makedirs(home, exist_ok=True)
    tool = staged + os.path.join(prefix, "bin/vodrin-render")
    done = subprocess.run([tool, "info"], env=dict(os.environ, HOME=home), cwd="/", capture_output=True, text=True)
    want = staged + os.path.join(vst_dir, "vodrin-filter.so")
    if done.returncode != 0 or f"plug-in:        {want} " not in done.stdout:
        raise SystemExit(f"the staged tool did not open {want}:\n{done.stdout}{done.stderr}")


def cmake_install(build, stage, args):
    env = dict(os.environ, DESTDIR=stage)
    done = subprocess.run(["cmake", "--install", build] + args, env=env, capture_output=True, text=True)
    if done.returncode != 0:
        raise SystemExit(f"cmake --install {' '.join(args)} failed:\n{done.stdout}{done.stderr}")


def stage(build, work, prefix_override):
    build = os.path.abspath(build)
    cache = read_cache(build)
    system = is_on(cache.get("VODRIN_INSTALL_SYSTEM", "OFF"))
    if prefix_override and not system:
        raise SystemExit("--prefix is for a system-wide build (a per-user build refuses it)")
    prefix = prefix_override or cache["CMAKE_INSTALL_PREFIX"]

    def format_dir(where):
        configured = cache[f"VODRIN_{where.upper()}_INSTALL_DIR"]
        return configured if os.path.isabs(configured) else os.path.join(prefix, configured)

    uninstaller = is_on(cache.get("VODRIN_INSTALL_UNINSTALLER", "ON"))
    tools = is_on(cache.get("VODRIN_BUILD_TOOLS", "ON"))
    extra = ["cmake"] if uninstaller else []
    staged = os.path.join(os.path.abspath(work), "stage")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(staged)
    in_stage = lambda paths: [staged + p for p in paths]
    args = ["--prefix", prefix] if prefix_override else []

    # The build's own manifests are kept aside and put back.
    kept = {}
    for name in os.listdir(build):
        if name.startswith("install_manifest") and name.endswith(".txt"):
            with open(os.path.join(build, name)) as f:
                kept[name] = f.read()
            os.remove(os.path.join(build, name))
    try:
        cmake_install(build, staged, args + ["--component", "plugin"])
        compare("the plugin component", files_under(staged), in_stage(expected(prefix, format_dir, ["formats"] + extra)))
        cmake_install(build, staged, args)
        kinds = ["formats"] + extra + (["prefix"] if tools else [])
        everything = files_under(staged)
        compare("a full install", everything, in_stage(expected(prefix, format_dir, kinds)))
        check_no_tree_paths(everything, [cache["CMAKE_HOME_DIRECTORY"], build])
        if is_on(cache.get("VODRIN_INSTALL_STRIP", "ON")):
            check_stripped(everything)
        if tools:
            vst_dir = format_dir("vst")
            user_home = None if system else os.path.dirname(vst_dir)
            if system or os.path.basename(vst_dir) == ".vst":
                check_tool_finds_its_plugin(staged, prefix, vst_dir, user_home)
        if uninstaller:
            # The staged uninstaller alone, run from elsewhere: no build tree involved.
            script = staged + os.path.join(prefix, "lib/vodrin/uninstall.cmake")
            done = subprocess.run(["cmake", "-P", script], env=dict(os.environ, DESTDIR=staged), cwd="/",
                                  capture_output=True, text=True)
            if done.returncode != 0:
                raise SystemExit(f"the uninstaller failed:\n{done.stdout}{done.stderr}")
            left = files_under(staged)
            if left:
                raise SystemExit("the uninstaller left files:\n  " + "\n  ".join(left))
            for dirpath, dirs, _ in os.walk(staged):
                for name in dirs:
                    if name.startswith("vodrin") or name.endswith((".lv2", ".vst3", ".clap")) and not name.startswith("."):
                        raise SystemExit(f"the uninstaller left a folder of ours: {os.path.join(dirpath, name)}")
    finally:
        for name in os.listdir(build):
            if name.startswith("install_manifest") and name.endswith(".txt"):
                os.remove(os.path.join(build, name))
        for name, text in kept.items():
            with open(os.path.join(build, name), "w") as f:
                f.write(text)
    print(f"staged installs from {build} hold exactly installed-files.txt under {prefix}")


def package_files():
    return expected(PACKAGE_PREFIX, lambda where: os.path.join(PACKAGE_PREFIX, "lib", where),
                    ["formats", "prefix", "package"])


def deb(path, trees):
    listing = subprocess.run(["dpkg-deb", "--fsys-tarfile", path], capture_output=True, check=True).stdout
    names = subprocess.run(["tar", "-t", "--exclude=*/"], input=listing, capture_output=True, check=True).stdout
    files = sorted("/" + os.path.normpath(n) for n in names.decode().split("\n") if n and not n.endswith("/"))
    compare(os.path.basename(path), files, package_files())
    # The tree the package was built from appears in none of its files.
    with tempfile.TemporaryDirectory() as unpacked:
        subprocess.run(["dpkg-deb", "-x", path, unpacked], check=True)
        check_no_tree_paths(files_under(unpacked), [os.path.abspath(t) for t in trees])
        check_stripped(files_under(unpacked))
    print(f"{os.path.basename(path)} holds exactly installed-files.txt, stripped, without a path of {' or '.join(trees)}")


def installed(package):
    listed = subprocess.run(["dpkg", "-L", package], capture_output=True, text=True, check=True).stdout.split("\n")
    files = sorted(p for p in listed if p and os.path.isfile(p))
    compare(f"dpkg -L {package}", files, package_files())
    for path in package_files():
        if not os.path.isfile(path):
            raise SystemExit(f"{path} is not on the disk")
    print(f"{package} is installed with exactly installed-files.txt")


def removed():
    # The files, and the folders that are ours alone: bundles and the doc folder.
    ours = set(package_files())
    for where, path in read_list():
        if where not in ROOTS:
            ours.add(os.path.join(PACKAGE_PREFIX, "lib", where, path.split("/")[0]))
    ours.add(os.path.join(PACKAGE_PREFIX, "share/doc/vodrin-filter"))
    ours.add(os.path.join(PACKAGE_PREFIX, "lib/vodrin"))
    left = sorted(p for p in ours if os.path.lexists(p))
    if left:
        raise SystemExit("left after removing the package:\n  " + "\n  ".join(left))
    print("nothing of the package is left")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    s = sub.add_parser("stage")
    s.add_argument("build")
    s.add_argument("work")
    s.add_argument("--prefix")
    d = sub.add_parser("deb")
    d.add_argument("file")
    d.add_argument("--tree", action="append", default=[], help="a tree the package was built from")
    sub.add_parser("installed").add_argument("package")
    sub.add_parser("removed")
    a = parser.parse_args()
    if a.command == "stage":
        stage(a.build, a.work, a.prefix)
    elif a.command == "deb":
        deb(a.file, a.tree)
    elif a.command == "installed":
        installed(a.package)
    else:
        removed()


if __name__ == "__main__":
    sys.exit(main())
