#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Drives the program by keyboard, as a screen-reader user does, and checks
what the Orca screen reader speaks at each step.

Started by orca_session.sh with Orca's debug log and the program. It waits
until Orca speaks, starts the program, and for each step presses its keys
through the X server and waits for the step's utterances, in their order,
among what Orca says after the keys: each is an utterance whole, so a value
or text cut short does not pass. What Orca reads in a "say all" counts as
said, piece by piece. The last step ends the program with
"Выход", which must end it with 0. Prints what Orca said at every step.
"""

import os
import re
import subprocess
import sys
import time

UTTERANCE = re.compile(r"SPEECH OUTPUT: '(.*)'\s*(\{.*\})?$")
# Orca hands the pieces of a "say all" to the speech server without an
# utterance line of their own; it logs each as it takes it from the text.
SAY_ALL_PIECE = re.compile(r"SAY ALL: \[.*?\] '(.*)' \(\d+-\d+, current: \d+\)$")
# The program under the sanitizers, and Orca under load, take their time:
# the longest Orca may stay silent while a step waits.
STEP_TIMEOUT = 40

BUTTON = " нажимаемая кнопка."
# A key pressed while a modifier is held, which is let go only once Orca
# has spoken, as a user holds Ctrl until the word is read: Qt hands each key
# to Orca before the text box moves its caret, so with the modifier let go
# at once Orca would judge the move by a key without it.
HELD = "hold "

# (what the user does, the keys, what Orca must say)
STEPS = [
    ("the trainer window opens", [], ["Маятница рамка.", "Старт" + BUTTON]),
    ("Tab to О программе", ["Tab"], ["О программе" + BUTTON]),
    ("Tab to the tempo field", ["Tab"], ["Время одного наклона (мс) 1000 кнопка вращения.", "от 100 до 60000."]),
    ("Up", ["Up"], ["1100"]),
    ("Up", ["Up"], ["1200"]),
    ("Down", ["Down"], ["1100"]),
    ("Down", ["Down"], ["1000"]),
    ("Down", ["Down"], ["900"]),
    ("Up", ["Up"], ["1000"]),
    ("Tab to the phrase field", ["Tab"], ["Фраза текст.", "Ура спорту! выделен.", "(до 10 символов)"]),
    ("Shift+Tab back to Старт", ["shift+Tab"] * 3, ["Старт" + BUTTON]),
    ("Space on Старт", ["space"], ["Финиш"]),
    ("Space on Финиш", ["space"], ["Старт"]),
    ("Tab to Справка", ["Tab"] * 4, ["Справка" + BUTTON]),
    ("Space on Справка", ["space"], ["Справка рамка.", "Текст справки только для чтения текст.", "МАЯТНИЦА."]),
    ("Down in the help text", ["Down"], ["Даже сидя за компьютером"]),
    ("Down", ["Down"], ["и занимаясь на этом"]),
    # Orca reads the word the caret passes over.
    ("Ctrl+Right over a word", [HELD + "ctrl+Right"], ["и"]),
    ("Ctrl+Right over the next", [HELD + "ctrl+Right"], ["занимаясь"]),
    ("Ctrl+Left back over it", [HELD + "ctrl+Left"], ["занимаясь"]),
    ("Right", ["Right"], ["а"]),
    ("Up", ["Up"], ["Даже сидя за компьютером"]),
    # Say all, the numeric keypad's plus in Orca's desktop layout, reads on
    # from the caret through the warning at the end.
    ("say all", ["KP_Add"], ["и занимаясь на этом", "ВНИМАНИЕ!", "Работа с этим тренажёром", "(при эпилепсии и сходных", "заболеваниях)."]),
    ("Tab to the help window's ОК", ["Tab"], ["ОК" + BUTTON]),
    ("Space on ОК", ["space"], ["Справка" + BUTTON]),
    ("Shift+Tab back to О программе", ["shift+Tab"] * 3, ["О программе" + BUTTON]),
    ("Space on О программе", ["space"], ["О программе рамка.", "ОК" + BUTTON]),
    ("Tab to the site link", ["Tab"], ["mtn.example.org ссылка."]),
    ("Tab to the mail link", ["Tab"], ["we@mtn.example.org ссылка."]),
    ("Tab back to ОК", ["Tab"], ["ОК" + BUTTON]),
    ("Space on ОК", ["space"], ["О программе" + BUTTON]),
    ("Tab to Выход", ["Tab"] * 4, ["Выход" + BUTTON]),
]


def fail(message):
    print("orca_speech: " + message, file=sys.stderr)
    sys.exit(1)


class SpeechLog:
    """Orca's utterances, read from its debug log as they come."""

    def __init__(self, path):
        self.path = path
        self.utterances = []
        self._read = 0
        self._partial = ""

    def poll(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self._read)
                chunk = log.read()
                self._read = log.tell()
        except FileNotFoundError:
            return
        lines = (self._partial + chunk).split("\n")
        self._partial = lines.pop()
        for line in lines:
            found = UTTERANCE.search(line) or SAY_ALL_PIECE.search(line)
            if found:
                self.utterances.append(found.group(1).strip())

    def wait_for(self, expected, since, what):
        """Waits until `expected` have all been said after utterance number
        `since`, in that order; returns where the last one was said. The
        wait ends once Orca has said nothing new for STEP_TIMEOUT seconds,
        so that a long "say all" on a slow machine has the time it takes."""
        deadline = time.monotonic() + STEP_TIMEOUT
        heard = len(self.utterances)
        while True:
            self.poll()
            if len(self.utterances) > heard:
                heard = len(self.utterances)
                deadline = time.monotonic() + STEP_TIMEOUT
            position = since
            for wanted in expected:
                try:
                    position = self.utterances.index(wanted, position) + 1
                except ValueError:
                    break
            else:
                return position
            if time.monotonic() > deadline:
                fail(f"{what}: Orca said {self.utterances[since:]!r}, not {expected!r} in this order")
            time.sleep(0.05)


def xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True)


def press(key):
    """Presses a key; returns the modifier held down for it, if any."""
    if key.startswith(HELD):
        modifier, key = key[len(HELD):].rsplit("+", 1)
        xdotool("keydown", modifier)
        xdotool("key", key)
        return modifier
    xdotool("key", "--clearmodifiers", key)
    return None


def main():
    log = SpeechLog(sys.argv[1])
    program = sys.argv[2]

    # Orca greets in its locale's language once it is ready.
    log.wait_for(["Чтение с экрана включено."], 0, "Orca's start")

    environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    process = subprocess.Popen([program], env=environment)
    try:
        heard = len(log.utterances)
        for what, keys, expected in STEPS:
            held = [modifier for modifier in map(press, keys) if modifier]
            said = log.wait_for(expected, heard, what)
            for modifier in held:
                xdotool("keyup", modifier)
            print(f"{what}: {' · '.join(log.utterances[heard:said])}")
            heard = said
        press("space")
        try:
            status = process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            fail("the program did not end on Выход")
        if status != 0:
            fail(f"the program exited with {status}")
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


if __name__ == "__main__":
    main()
