#!/usr/bin/env python3
# SPDX-License-Identifier: ISC
"""Plays a one-track Qtractor session through a CLAP plug-in, headless.

  qtractor-session.py --module M.clap --state S.bin --input IN.wav --frames N
                      --capture CAP --work DIR --output OUT.raw
                      [--saved-state SAVED.bin] [--reopened-output OUT2.raw]
                      [--editor-report EDITOR.txt]

Everything runs privately and is ended by its pid: an Xvfb on a display it
picks itself, a JACK dummy server under its own name (JACK_DEFAULT_SERVER),
Qtractor with HOME, its configuration and CLAP_PATH inside DIR (CLAP_PATH is
the module's folder, and the session names the module by its file name
alone, so Qtractor has to find it there). On a machine without an ALSA
sequencer, --sequencer names the stand-in preloaded into Qtractor.

The session has the plug-in on an audio track that plays IN.wav from 0; the
plug-in's state is S.bin (the bytes its state extension takes), stored the
way Qtractor stores it. CAP (vodrin-jack-capture) rolls the JACK transport
and records N frames of Qtractor's master output into OUT.raw. With
--saved-state, Qtractor saves the session (SIGUSR1) and the state it wrote
for the plug-in is decoded into SAVED.bin; with --reopened-output, a second
Qtractor opens that saved session and it is played again into OUT2.raw.
With --editor-report, the first Qtractor then opens the plug-in's editor the
way a user does (a double click on its entry in the mixer, with xdotool) and
EDITOR.txt gets one line per child of the editor's window: the child's id,
its size and whether another X client made it ("foreign": the plug-in's own
window embedded in Qtractor's).
Qtractor's messages are in DIR/qtractor-*.log. Exit status 0 on success."""

import argparse
import base64
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import time
import zlib

SESSION = """<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session version="Qtractor 0.9.31" name="clap-check">
 <properties>
  <directory>{directory}</directory>
  <sample-rate>48000</sample-rate>
 </properties>
 <devices>
  <audio-engine>
   <audio-control><transport-mode>duplex</transport-mode></audio-control>
  </audio-engine>
 </devices>
 <tracks>
  <track type="audio" name="Filtered">
   <properties><input-bus>Master</input-bus><output-bus>Master</output-bus></properties>
   <state><mute>0</mute><solo>0</solo><record>0</record><monitor>0</monitor>
    <gain>1</gain><panning>0</panning></state>
   <clips>
    <clip name="signal">
     <properties><start>0</start><offset>0</offset><length>{length}</length>
      <gain>1</gain><panning>0</panning></properties>
     <audio-clip><filename>{input}</filename></audio-clip>
    </clip>
   </clips>
   <plugins>
    <plugin type="CLAP">
     <filename>{module}</filename>
     <index>0</index>
     <activated>1</activated>
     <configs><config key="state">{state}</config></configs>
    </plugin>
   </plugins>
  </track>
 </tracks>
</session>
"""

# Qtractor's own settings: no auto-save, no crash-recovery question, and
# the mixer shown (its strips list the track's plug-ins).
CONFIG = """[AutoSave]
Enabled=false

[Default]
SessionBackup=false

[Geometry]
qtractorMixer\\visible=true
"""

# Where the track's first plug-in entry lies in Qtractor 0.9.31's mixer at
# its default size: the first strip under "Tracks", below the track's name.
PLUGIN_ENTRY_IN_MIXER = (205, 46)
# The title of the window Qtractor gives a plug-in's editor.
EDITOR_TITLE = "vodrin filter - Filtered"


def q_compress(data):
    """Qt's qCompress: the length (big-endian), then zlib."""
    return struct.pack(">I", len(data)) + zlib.compress(data)


def q_uncompress(data):
    length = struct.unpack(">I", data[:4])[0]
    out = zlib.decompress(data[4:])
    if len(out) != length:
        raise ValueError("qCompress length %d, data %d" % (length, len(out)))
    return out


class Processes:
    """What this run started, ended by pid in reverse order."""

    def __init__(self):
        self.started = []

    def start(self, argv, env, log):
        proc = subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT,
                                stdin=subprocess.DEVNULL, pass_fds=getattr(log, "pass_fds", ()))
        self.started.append(proc)
        return proc

    def end(self, proc, grace=20.0):
        # A JACK server killed rather than ended keeps its slot in JACK's
        # server registry, which holds few: ample time to end cleanly.
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)
            try:
                proc.wait(grace)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()
        if proc in self.started:
            self.started.remove(proc)

    def end_all(self):
        for proc in reversed(list(self.started)):
            self.end(proc)


def wait_for(what, test, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if test():
            return
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def start_xvfb(processes, work):
    read_end, write_end = os.pipe()
    log = open(os.path.join(work, "xvfb.log"), "w")
    proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp",
                             "-screen", "0", "1280x1024x24"],
                            stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                            pass_fds=(write_end,))
    processes.started.append(proc)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 20
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        raise RuntimeError("Xvfb gave no display")
    return ":" + number.decode().strip()


def jack_ports(env):
    try:
        return subprocess.run(["jack_lsp"], env=env, capture_output=True, text=True,
                              timeout=10).stdout.split("\n")
    except subprocess.TimeoutExpired:
        return []


def run_qtractor(args, processes, env, session, log_name, output):
    """Opens the session, plays it into output, answers the running Qtractor."""
    log = open(os.path.join(args.work, log_name), "w")
    qenv = dict(env)
    if args.sequencer:
        qenv["LD_PRELOAD"] = args.sequencer
    qtractor = processes.start(["qtractor", session], qenv, log)
    wait_for("Qtractor's master output", lambda: "Qtractor:Master/out_2" in jack_ports(env), 60)
    # The session's plug-in and clip are loaded once the engine runs; a moment
    # more lets Qtractor settle its connections.
    time.sleep(2.0)
    subprocess.run([args.capture, output, str(args.frames), "Qtractor:Master/out_1",
                    "Qtractor:Master/out_2"], env=env, check=True, timeout=60)
    return qtractor


def window_tree(env):
    """(id, name, width, height, depth) of every window, from xwininfo."""
    out = subprocess.run(["xwininfo", "-root", "-tree"], env=env, capture_output=True,
                         text=True, timeout=10).stdout
    windows = []
    for line in out.split("\n"):
        found = re.match(r'^(\s*)(0x[0-9a-f]+) (\(has no name\)|"(.*?)")[^)]*\)?.*?'
                         r'(\d+)x(\d+)\+-?\d+\+-?\d+', line)
        if found:
            windows.append((int(found.group(2), 16), found.group(4) or "",
                            int(found.group(5)), int(found.group(6)), len(found.group(1))))
    return windows


def open_editor(env, report):
    """Double-clicks the plug-in's entry in the mixer; reports the editor's children."""
    mixer = subprocess.run(["xdotool", "search", "--name", "^Mixer"], env=env,
                           capture_output=True, text=True, timeout=10).stdout.split()
    if not mixer:
        raise RuntimeError("Qtractor shows no mixer")
    geometry = subprocess.run(["xdotool", "getwindowgeometry", mixer[0]], env=env,
                              capture_output=True, text=True, timeout=10).stdout
    position = re.search(r"Position: (-?\d+),(-?\d+)", geometry)
    x = int(position.group(1)) + PLUGIN_ENTRY_IN_MIXER[0]
    y = int(position.group(2)) + PLUGIN_ENTRY_IN_MIXER[1]
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "--repeat", "2",
                    "--delay", "80", "1"], env=env, check=True, timeout=10)

    def editor_children():
        tree = window_tree(env)
        for i, (wid, name, _, _, depth) in enumerate(tree):
            if name.startswith(EDITOR_TITLE):
                children = []
                level = None
                for child in tree[i + 1:]:
                    if child[4] <= depth:
                        break
                    level = level if level is not None else child[4]
                    if child[4] == level:
                        children.append((child, wid))
                return children
        return []

    wait_for("the plug-in's editor", lambda: editor_children(), 20)
    time.sleep(0.5)
    with open(report, "w") as f:
        for (wid, _, width, height, _), parent in editor_children():
            # X clients own ranges of ids: a child outside the window's range is another's.
            foreign = (wid >> 21) != (parent >> 21)
            f.write("0x%x %dx%d %s\n" % (wid, width, height, "foreign" if foreign else "own"))


def saved_state(session):
    with open(session) as f:
        text = f.read()
    found = re.search(r'<config key="state"[^>]*>([^<]*)</config>', text)
    if found is None:
        raise RuntimeError("the saved session holds no plug-in state")
    return q_uncompress(base64.b64decode("".join(found.group(1).split())))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--module", required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--input", required=True)
    parser.add_argument("--frames", type=int, required=True)
    parser.add_argument("--capture", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--output", required=True)
    parser.add_argument("--sequencer")
    parser.add_argument("--saved-state")
    parser.add_argument("--reopened-output")
    parser.add_argument("--editor-report")
    args = parser.parse_args()

    work = os.path.abspath(args.work)
    home = os.path.join(work, "home")
    sessions = os.path.join(work, "session")
    for folder in (home, os.path.join(home, ".config", "rncbc.org"), sessions,
                   os.path.join(home, "run")):
        os.makedirs(folder, exist_ok=True)
    os.chmod(os.path.join(home, "run"), 0o700)
    with open(os.path.join(home, ".config", "rncbc.org", "Qtractor.conf"), "w") as f:
        f.write(CONFIG)
    with open(args.state, "rb") as f:
        state = f.read()
    session = os.path.join(sessions, "clap-check.qtr")
    encoded = base64.b64encode(q_compress(state)).decode()
    with open(session, "w") as f:
        f.write(SESSION.format(directory=sessions, length=args.frames,
                               input=os.path.abspath(args.input),
                               module=os.path.basename(args.module), state=encoded))

    env = {k: v for k, v in os.environ.items() if not k.startswith(("JACK", "CLAP", "XDG"))}
    env.update({"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"),
                "XDG_RUNTIME_DIR": os.path.join(home, "run"),
                "JACK_DEFAULT_SERVER": "vodrin-qtractor-%d" % os.getpid(),
                "CLAP_PATH": os.path.dirname(os.path.abspath(args.module)),
                "QT_QPA_PLATFORM": "xcb"})
    processes = Processes()
    try:
        env["DISPLAY"] = start_xvfb(processes, work)
        jack_log = open(os.path.join(work, "jackd.log"), "w")
        processes.start(["jackd", "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "1024"],
                        env, jack_log)
        try:
            wait_for("the JACK server", lambda: "system:playback_1" in jack_ports(env), 30)
        except RuntimeError:
            with open(os.path.join(work, "jackd.log")) as f:
                if "Too many servers" in f.read():
                    raise RuntimeError("JACK's server registry is full of servers that were "
                                       "killed; with no JACK server running, remove "
                                       "/dev/shm/jack-shm-registry")
            raise

        qtractor = run_qtractor(args, processes, env, session, "qtractor-first.log", args.output)
        if args.saved_state or args.reopened_output:
            before = os.stat(session).st_mtime_ns
            qtractor.send_signal(signal.SIGUSR1)
            wait_for("the saved session", lambda: os.stat(session).st_mtime_ns != before, 30)
            time.sleep(0.5)
            if args.saved_state:
                with open(args.saved_state, "wb") as f:
                    f.write(saved_state(session))
        if args.editor_report:
            open_editor(env, args.editor_report)
        processes.end(qtractor)

        if args.reopened_output:
            reopened = run_qtractor(args, processes, env, session, "qtractor-reopened.log",
                                    args.reopened_output)
            processes.end(reopened)
        return 0
    except (RuntimeError, subprocess.SubprocessError, OSError, ValueError) as error:
        print("qtractor-session: %s" % error, file=sys.stderr)
        return 1
    finally:
        processes.end_all()


if __name__ == "__main__":
    sys.exit(main())
