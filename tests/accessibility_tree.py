#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Mayatnitsa project team
# SPDX-License-Identifier: MIT

"""Reads the program's windows as a screen reader does, over AT-SPI, and
checks that every control has the role and name the user should hear.

Started by accessibility_session.sh with the program's process id. It finds
the program, checks the trainer window, opens the about and help windows with
their buttons' actions and checks them, and ends the program with "Выход".
"""

import sys
import time

import pyatspi

TITLE = "Маятница"


def fail(message):
    print("accessibility_tree: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(find, what, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        yield child
        yield from descendants(child)


def find_application(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in children(desktop) if app.get_process_id() == pid), None)


def windows(application, name):
    """The application's windows that assistive technology calls `name`:
    the trainer by the caption all windows share, the about and help windows
    by names of their own."""
    return [window for window in children(application) if window.name == name and window.getRoleName() == "frame"]


def controls(window, role):
    """The named controls of one role, in the order the window holds them."""
    return [(c.name, c) for c in descendants(window) if c.getRoleName() == role]


def has_state(accessible, state):
    return accessible.getState().contains(state)


def press(accessible):
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{accessible.name!r} offers no Press action, only {names}")
    action.doAction(names.index("Press"))


def expect_equal(what, actual, expected):
    if actual != expected:
        fail(f"{what}: expected {expected!r}, got {actual!r}")


def targets(accessible, relation):
    found = []
    for entry in accessible.getRelationSet():
        if entry.getRelationType() == relation:
            found += [entry.getTarget(i) for i in range(entry.getNTargets())]
    return found


def check_trainer(trainer):
    buttons = dict(controls(trainer, "push button"))
    # Every push button has a name: the four captions and the tempo field's
    # two arrows.
    expect_equal("trainer buttons", sorted(buttons), sorted(["Старт", "О программе", "Справка", "Выход", "Больше", "Меньше"]))

    # The fields are named by the labels beside them; the labels say which
    # field they name. The phrase field is described by its limit; the
    # tempo field is a spin button with a value, a range and a step.
    fields = dict(controls(trainer, "text"))
    expect_equal("trainer text fields", sorted(fields), ["Фраза"])
    spins = dict(controls(trainer, "spin button"))
    expect_equal("trainer spin buttons", sorted(spins), ["Время одного наклона (мс)"])
    phrase, tempo = fields["Фраза"], spins["Время одного наклона (мс)"]
    expect_equal("phrase field text", phrase.queryText().getText(0, -1), "Ура спорту!")
    expect_equal("phrase field description", phrase.description, "(до 10 символов)")
    expect_equal("tempo field text", tempo.queryText().getText(0, -1), "1000")
    expect_equal("tempo field range", tempo.description, "от 100 до 60000")
    value = tempo.queryValue()
    expect_equal("tempo field value, range and step", (value.currentValue, value.minimumValue, value.maximumValue, value.minimumIncrement),
                 (1000.0, 100.0, 60000.0, 100.0))
    # A text is one attribute run, so that a screen reader that reads the
    # text by its runs reads all of it.
    for name, field, length in (("phrase", phrase, 11), ("tempo", tempo, 4)):
        for offset in range(length):
            _, start, end = field.queryText().getAttributeRun(offset, False)
            expect_equal(f"{name} field attribute run at {offset}", (start, end), (0, length))

    labels = controls(trainer, "label")
    expect_equal("trainer labels", [name for name, _ in labels],
                 ["Ура спорту!", "Фраза ", "Время одного", "наклона (мс)", "(до 10 символов)", "Ура спорту!"])
    labelled = {name: targets(label, pyatspi.RELATION_LABEL_FOR) for name, label in labels}
    expect_equal("what the phrase caption names", [field.name for field in labelled["Фраза "]], ["Фраза"])
    expect_equal("what the tempo caption's top line names", [field.name for field in labelled["Время одного"]], ["Время одного наклона (мс)"])
    expect_equal("what the tempo caption's bottom line names", [field.name for field in labelled["наклона (мс)"]], ["Время одного наклона (мс)"])
    # The two displays are static text too, hidden until the exercise runs.
    for index in (0, 5):
        if has_state(labels[index][1], pyatspi.STATE_SHOWING):
            fail("a display is showing before the exercise starts")
    return buttons


def check_about(about):
    links = controls(about, "link")
    expect_equal("about links", [name for name, _ in links], ["mtn.example.org", "we@mtn.example.org"])
    for name, link in links:
        if not has_state(link, pyatspi.STATE_FOCUSABLE):
            fail(f"link {name!r} cannot take the focus")
        actions = link.queryAction()
        expect_equal(f"actions of link {name!r}", [actions.getName(i) for i in range(actions.nActions)], ["Press"])
    expect_equal("about labels", [name for name, _ in controls(about, "label")],
                 ["Автор и тренер", "Команда", "проекта ", "Маятница", "Сайт", "Почта", "Москва, 2026"])
    expect_equal("about buttons", [name for name, _ in controls(about, "push button")], ["ОК"])


def check_help(help_window):
    memos = controls(help_window, "text")
    expect_equal("help text boxes", [name for name, _ in memos], ["Текст справки"])
    memo = memos[0][1]
    if has_state(memo, pyatspi.STATE_EDITABLE) or not has_state(memo, pyatspi.STATE_READ_ONLY):
        fail("the help text box is not read-only")
    if not memo.queryText().getText(0, -1).startswith("МАЯТНИЦА."):
        fail("the help text box does not hold the help text")
    expect_equal("help buttons", [name for name, _ in controls(help_window, "push button")], ["ОК"])


def main():
    pid = int(sys.argv[1])
    application = wait_for(lambda: find_application(pid), "the program on the accessibility bus")
    trainer = wait_for(lambda: windows(application, TITLE), "the trainer window")[0]
    buttons = check_trainer(trainer)

    # The about and help windows join the tree when their buttons show them,
    # each under its own name.
    for button, name, check in (("О программе", "О программе", check_about), ("Справка", "Справка", check_help)):
        press(buttons[button])
        shown = wait_for(lambda: [w for w in windows(application, name) if has_state(w, pyatspi.STATE_SHOWING)], "the window of " + button)
        check(shown[0])

    press(buttons["Выход"])


if __name__ == "__main__":
    main()
