#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Checks that the install recipe of doc/install.md works on a machine that
has only what `scripts/setup.sh run` installs.

The machine that runs the suite has the test packages too, so the recipe
cannot simply be run and seen to succeed. Instead the configure command of
the page's install section runs on the source tree in a temporary folder,
and every file that the configure, the build and the install take from the
system is collected:

- the CMake files the configure read (build.ninja's own inputs), and the
  pkg-config files of the modules it requires, with the modules these
  require in turn;
- every absolute path in the build's and the install's commands: compilers,
  code generators, libraries on the link lines, protocol files;
- the headers each of the default build's objects includes, from the
  compiler's dependency records of this suite's own build tree, where the
  same objects are already built (building them again would take minutes).

Each file's Debian package is looked up with dpkg, and the package must be
among those the run command installs, their dependencies (Depends and
Pre-Depends, as apt installs them without recommendations) or the base
system (essential and required packages).

Usage: default_build_packages_test.py --source DIR --build DIR --cmake CMAKE
       --ninja NINJA
"""

import argparse
import glob
import os
import re
import shlex
import subprocess
import sys
import tempfile


def run(command, **kwargs):
    return subprocess.run(command, check=True, capture_output=True, text=True, **kwargs).stdout


def packages_of_command(source, command):
    """The packages scripts/setup.sh installs for `command` (run or test),
    read from the list the script itself reads."""
    packages = []
    with open(os.path.join(source, "scripts", "packages.txt"), encoding="utf-8") as listing:
        for line in listing:
            if line.startswith("#") or ":" not in line:
                continue
            commands, names = line.split(":", 1)
            if command in commands.split():
                packages.extend(names.split())
    if not packages:
        sys.exit(f"scripts/packages.txt names no packages for '{command}'")
    return packages


def recipe_configure_command(source):
    """The configure command of the install section of doc/install.md, as
    words."""
    with open(os.path.join(source, "doc", "install.md"), encoding="utf-8") as page:
        text = page.read()
    section = re.search(r"^## Install\n(.*?)(?=^## )", text, re.MULTILINE | re.DOTALL)
    if not section:
        sys.exit("doc/install.md has no section '## Install'")
    for line in section.group(1).splitlines():
        words = shlex.split(line.strip())
        if line.startswith("    ") and words[:2] == ["cmake", "-S"]:
            return words
    sys.exit("the install section of doc/install.md has no 'cmake -S' command")


def configure(words, source, folder, cmake):
    """Runs the recipe's configure command with its source and build folders
    replaced by the real source tree and `folder`."""
    command = [cmake]
    for word in words[1:]:
        if command[-1] == "-S":
            word = source
        elif command[-1] == "-B":
            word = folder
        command.append(word)
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        sys.exit(f"the configure failed: {' '.join(command)}\n{result.stdout}{result.stderr}")


ABSOLUTE_PATH = re.compile(r"(?<![\w.-])(/[\w.+/-]+)")


def absolute_paths(text):
    return set(ABSOLUTE_PATH.findall(text))


def cmake_inputs(ninja, folder):
    """The files the configure read, as build.ninja lists them to know when
    to run it again."""
    listing = run([ninja, "-C", folder, "-t", "query", "build.ninja"])
    return {line.strip()[2:] for line in listing.splitlines() if line.strip().startswith("| /")}


def required_pkg_config_files(folder):
    """The .pc files of the pkg-config modules the configure required, and
    of the modules these require, publicly or privately (pkg-config reads
    both for the compiler flags)."""
    keywords = {"REQUIRED", "QUIET", "IMPORTED_TARGET", "GLOBAL", "NO_CMAKE_PATH", "NO_CMAKE_ENVIRONMENT_PATH"}
    modules = []
    with open(os.path.join(folder, "CMakeCache.txt"), encoding="utf-8") as cache:
        for line in cache:
            match = re.match(r"__pkg_config_arguments_\w+:INTERNAL=(.*)", line)
            words = match.group(1).split(";") if match else []
            if "REQUIRED" in words:
                modules += [word for word in words if word not in keywords]
    files = set()
    seen = set()
    while modules:
        module = re.split(r"[<>=\s]", modules.pop())[0]
        if not module or module in seen:
            continue
        seen.add(module)
        files.add(run(["pkg-config", "--path", module]).strip())
        for option in ("--print-requires", "--print-requires-private"):
            modules += run(["pkg-config", option, module]).split("\n")
    return files


def default_build_objects(ninja, folder):
    """The object files the default build compiles."""
    listing = run([ninja, "-C", folder, "-t", "targets", "all"])
    return [line.split(":", 1)[0] for line in listing.splitlines() if re.search(r": C(XX)?_COMPILER__", line)]


def included_headers(ninja, built, objects):
    """The headers the objects include, from the dependency records of the
    build tree `built`, where they are built already, and the objects that
    have no up-to-date records there."""
    headers = set()
    listing = run([ninja, "-C", built, "-t", "deps"] + objects)
    recorded = set()
    for line in listing.splitlines():
        if line and not line.startswith(" "):
            name, _, state = line.partition(": ")
            if state.startswith("#deps") and "(STALE)" not in state:
                recorded.add(name)
        elif line.strip().startswith("/"):
            headers.add(line.strip())
    return headers, [name for name in objects if name not in recorded]


def command_paths(ninja, folder):
    """The absolute paths in the build's commands, the code generators'
    settings and the install scripts."""
    text = run([ninja, "-C", folder, "-t", "commands", "all"])
    for pattern in ("**/AutogenInfo.json", "**/cmake_install.cmake"):
        for name in glob.glob(os.path.join(folder, pattern), recursive=True):
            with open(name, encoding="utf-8") as generated:
                text += generated.read()
    return absolute_paths(text)


def spellings(name):
    """The names dpkg may know a file by, in the order to try them. Debian 12
    has merged /usr, but dpkg knows some files under the path their package
    gave, /lib or /usr/lib; and a command may be an alternatives link, owned
    by no package, to the file of the package that provides it. The real
    path comes last, so that a development package's link to a library is
    not taken for the library's own package."""
    result = []
    for path in (name, os.path.realpath(name)):
        result.append(path)
        if path.startswith("/usr/"):
            result.append(path[4:])
        elif re.match(r"/(lib|bin|sbin)/", path):
            result.append("/usr" + path)
    return result


def owners(files):
    """Maps each file to the packages that own it under its first spelling
    that dpkg knows."""
    candidates = {spelling for name in files for spelling in spellings(name)}
    result = subprocess.run(["dpkg-query", "-S"] + sorted(candidates), capture_output=True, text=True)
    known = {}
    for line in result.stdout.splitlines():
        packages, _, path = line.partition(": ")
        known.setdefault(path, set()).update(package.strip().split(":")[0] for package in packages.split(","))
    found = {}
    for name in files:
        found[name] = next((known[spelling] for spelling in spellings(name) if spelling in known), set())
    return found


def installed_closure(roots):
    """The installed packages that installing `roots` without
    recommendations brings, with the base system's essential and required
    packages and what they depend on."""
    listing = run(["dpkg-query", "-W", "-f", "${Package}\t${db:Status-Abbrev}\t${Essential}\t${Priority}\t${Depends}, ${Pre-Depends}\t${Provides}\n"])
    depends = {}
    providers = {}
    base = []
    for line in listing.splitlines():
        package, status, essential, priority, relations, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        depends[package] = relations
        providers.setdefault(package, []).append(package)
        for virtual in provides.split(","):
            if virtual.strip():
                providers.setdefault(virtual.split()[0], []).append(package)
        if essential == "yes" or priority == "required":
            base.append(package)
    # A package of the run command that this machine lacks gives the build
    # no file here, so leaving it out of the closure hides nothing.
    closure = set()
    pending = [package for package in roots if package in depends] + base
    while pending:
        package = pending.pop()
        if package in closure:
            continue
        closure.add(package)
        for relation in depends[package].split(","):
            # Of alternatives, the first one installed here satisfies it.
            for alternative in relation.split("|"):
                name = alternative.strip().split(" ")[0].split(":")[0]
                if name in depends:
                    pending.append(name)
                    break
                if name in providers:
                    pending.append(providers[name][0])
                    break
    return closure


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--build", required=True, help="a build tree of the suite with the program built")
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--ninja", required=True)
    args = parser.parse_args()
    source = os.path.realpath(args.source)
    built = os.path.realpath(args.build)

    run_packages = packages_of_command(source, "run")
    closure = installed_closure(run_packages)
    words = recipe_configure_command(source)

    with tempfile.TemporaryDirectory(prefix="default-build-") as folder:
        configure(words, source, folder, args.cmake)
        headers, unrecorded = included_headers(args.ninja, built, default_build_objects(args.ninja, folder))
        used = {
            "read by the configure": cmake_inputs(args.ninja, folder) | required_pkg_config_files(folder),
            "named in the build or install commands": command_paths(args.ninja, folder),
            "included by the default build's objects": headers,
        }
        ours = (source + "/", folder + "/", built + "/", "/proc/", "/dev/")
        files = {}
        for why, paths in used.items():
            for path in paths:
                if not path.startswith(ours) and os.path.isfile(path):
                    files.setdefault(path, why)

    owned = owners(files)
    failures = []
    if unrecorded:
        failures.append(f"{built} has no up-to-date dependency records of {len(unrecorded)} objects of the default build, "
                        f"so their headers are not checked (build them first), e.g. {unrecorded[0]}")
    for path, why in sorted(files.items()):
        if not owned[path]:
            failures.append(f"{path} ({why}) belongs to no Debian package")
        elif not owned[path] & closure:
            failures.append(f"{path} ({why}) comes from {', '.join(sorted(owned[path]))}, which 'setup.sh run' does not install")
    packages = set().union(*owned.values())
    print(f"{len(files)} files from {len(packages)} packages used by the default build; {len(closure)} packages installed by 'setup.sh run' and the base system")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
