"""Works every page of the running program by keyboard and checks what the
real screen reader, Orca, says: its speech log, line by line.

Run by orca.sh, which starts the display, the buses, speech and Orca.
Usage: driver.py SPEECH_LOG PROGRAM_FOLDER AUDIO_FILE APP_LOG SPEECHD_LOG [teacher]
With "teacher", the program is a teacher's seat in a class: its view of the
class instead.
"""
import os
import re
import subprocess
import sys
import time

speech_log, folder, audio_file, app_log, speechd_log = sys.argv[1:6]
teacher = sys.argv[6:7] == ["teacher"]
# What a Japanese symbol table reads out for the program's punctuation (カギ
# and カッコ stand in their closing ones too, テン in ナカテン). Not ピリオド:
# Orca ends each utterance with a period of its own.
PUNCTUATION_WORDS = ["マル", "テン", "クエスチョン", "ギモンフ", "カギ", "カッコ", "コロン", "マイナス",
                     "スラッシュ", "コンマ", "カンタンフ", "ダッシュ", "ナミセン"]
checks = 0
mark = 0


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    print("Orca said lately:\n" + recent(), file=sys.stderr)
    sys.exit(1)


def passed(what):
    global checks
    checks += 1
    print(f"ok {checks}: {what}", flush=True)


def spoken():
    """Every line Orca has spoken so far, without the keys it echoes."""
    with open(speech_log, encoding="utf-8") as f:
        lines = [m.group(1) for m in re.finditer(r"^SPEECH OUTPUT: '(.*?)'(?: \{[^\n]*\})?$",
                                                  f.read(), re.M | re.S)]
    return lines


def recent():
    return "\n".join(spoken()[-15:])


def new_lines():
    """What Orca said since the last call."""
    global mark
    lines = spoken()
    out = lines[mark:]
    mark = len(lines)
    return out


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True, timeout=15)
    time.sleep(0.4)


def key(*names, pause=0.4):
    """Presses keys by name; "type:かな" types the text instead."""
    for name in names:
        if name.startswith("type:"):
            type_text(name[5:])
            continue
        try:
            subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True, timeout=15)
        except subprocess.TimeoutExpired:
            fail(f"the display did not take the key {name} within 15 s")
        time.sleep(pause)


def hears(what, keys=(), must=(), must_not=(), seconds=8.0, settle=0.8):
    """Presses keys, waits until Orca has said every text in must (each a
    part of a line, in any order), then checks that nothing it said since
    matches must_not. Returns what was said."""
    new_lines()
    key(*keys)
    said = []
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        said += new_lines()
        if all(any(m in line for line in said) for m in must):
            break
        time.sleep(0.1)
    time.sleep(settle)
    said += new_lines()
    for m in must:
        if not any(m in line for line in said):
            fail(f"{what}: Orca never said {m!r}; it said {said!r}")
    for m in must_not:
        if any(re.search(m, line) for line in said):
            fail(f"{what}: Orca said {m!r}: {said!r}")
    passed(what)
    return said


def loud_bytes():
    with open(audio_file, "rb") as f:
        return sum(1 for b in f.read() if b)


# Orca speaks the window once it has the focus.
deadline = time.monotonic() + 20
while time.monotonic() < deadline and not any("かずっこ　バージョン　1　てん　0" in l for l in spoken()):
    time.sleep(0.2)
if not any("かずっこ　バージョン　1　てん　0 フレーム" in l for l in spoken()):
    fail("the window's name was never spoken")
passed("the window is spoken by its name, its caption's period left out")
time.sleep(1.5)
new_lines()


def pass_the_gate():
    """Answers the grown-ups' multiplication, heard in words."""
    said = hears("the gate asks a multiplication in words", ["space"], must=["かける"])
    question = next(line for line in reversed(said) if "かける" in line)
    a, b = map(int, re.findall(r"(\d+) かける (\d+)", question)[0])
    for digit in str(a * b):
        key(digit, pause=0.15)


def words_only(lines, symbols=r"[○！：]|white circle"):
    for line in lines:
        if re.search(symbols, line):
            fail(f"Orca read a symbol: {line!r}")
        if re.fullmatch(r"通知[ .]*", line):
            fail("Orca spoke an empty notice")


# Orca's own words, which it has in English or which name keys and roles, and
# Qt's file dialog's own (its mnemonic, a file's name): not the program's.
ORCA_OWN = re.compile(r"\b(?:return|space|tab|backspace|escape|left control|right control|"
                      r"left shift|right shift|left alt|not checked|checked|selected|"
                      r"Screen reader (?:on|off)|Selection deleted|Text unselected|entire document selected)\b|"
                      r"table with \d+ rows? \d+ columns?|List with \d+ items?|列ヘッダー|ファイル名 N?|^.*ドット pdf?\b.*$")
UNSAYABLE = re.compile(r"[\u3400-\u9fff\uf900-\ufaffA-Za-z]")


def handed_to_synthesizer():
    """Each text as speech-dispatcher's symbol table left it for the voice,
    with the text it was made from."""
    with open(speechd_log, encoding="utf-8", errors="replace") as f:
        return re.findall(r"'symbols\.dic' translated '(.*?)' to '(.*?)'$", f.read(), re.M)


def synthesizer_can_say_it():
    """Kana, digits and pauses only: the Japanese voice reads a kanji as
    "Chinese letter" and a Latin word letter by letter; and no word for a
    punctuation mark that the program's text did not hold as a word."""
    turned = handed_to_synthesizer()
    if not turned:
        fail("speech-dispatcher logged nothing that it handed to the synthesizer")
    wrong = [(before, after) for before, after in turned
             if any(after.count(w) > before.count(w) for w in PUNCTUATION_WORDS)]
    if wrong:
        fail("the synthesizer was given words for punctuation:\n" +
             "\n".join(f"{before!r} became {after!r}" for before, after in wrong[:10]))
    unsayable = sorted({after for _, after in turned if UNSAYABLE.search(ORCA_OWN.sub("", after))})
    if unsayable:
        fail("the synthesizer was given kanji or Latin letters:\n" +
             "\n".join(repr(a) for a in unsayable[:15]))
    passed(f"{len(turned)} texts handed to the synthesizer: kana, digits and pauses, "
           "no punctuation read out as a word")


if teacher:
    # A teacher's seat: the class, by keyboard, every cell in words.
    first = len(spoken())
    hears("Ctrl+Tab to けんてい", ["ctrl+Tab"] * 3, must=["けんてい"], seconds=10)
    for _ in range(16):
        key("Tab")
        if any("おうちの　かた" in line for line in new_lines()):
            break
    else:
        fail("Tab never reached おうちの　かた")
    pass_the_gate()
    hears("the teacher's login opens the class, its period heard with its value", ["Return"],
          must=["せんせいへ　クラスのきろく", "きかん　かこ　なのかかん"], seconds=12)
    hears("the close button", ["Tab"], must=["とじる"])
    hears("the tabs, the stamps first", ["Tab"], must=["はんこ"])
    hears("a pupil's 段 in words: the name, the 段 and the stamps", ["Tab"],
          must=["たろう　1のだん　あがり"], seconds=6)
    hears("Right: the next 段, none there", ["Right"], must=["たろう　2のだん　はんこ　なし"])
    said = hears("Down: the next pupil", ["Down"], must=["はなこ　2のだん"])
    stamps_said = [line for line in said if re.search(r"(たろう|はなこ)　\d+のだん", line)]
    if len(stamps_said) != 1:
        fail(f"Down read {len(stamps_said)} cells of the stamps, not the one: {said!r}")
    passed("Down speaks that pupil's one 段, not the whole row")
    hears("Enter opens that pupil's own view", ["Return"], must=["せんせいへ　こどものきろく", "こども　はなこ"],
          seconds=12)
    hears("Escape comes back to the class", ["Escape"], must=["せんせいへ　クラスのきろく"], seconds=8)
    hears("the class's にがて", ["shift+Tab", "Right"], must=["にがて"], seconds=8)
    hears("each fact in words, with how many find it にがて", ["Tab"],
          must=["7かける8は56　にがてのこ　ひとり"], seconds=6)
    hears("the roster", ["shift+Tab", "Right", "Right"], must=["めいぼ"], seconds=8)
    hears("the list, then the name", ["Tab", "Tab"], must=["めいぼ", "なまえ"])
    type_text("じろう")
    hears("a name added, heard, and nothing else", ["Return"],
          must=["じろうを　めいぼに　くわえました"], must_not=["だん", "List with"], seconds=12)
    hears("Escape closes the class", ["Escape"], must=["かずっこ　バージョン　1　てん　0"], seconds=8)
    # The seat's chooser: the class's names are one stop, walked by arrows.
    hears("Shift+Tab to こうたい", ["shift+Tab"], must=["こうたい"])
    hears("the names: how many, and what to do without one's own", ["space"],
          must=["だれが　やる", "にん", "なまえが　なければ　せんせいに　いってね"], seconds=8)
    hears("Right: the next name, and where it is among them", ["Right"], must=["ばんめ"])
    hears("the names are one stop: Tab goes on to もどる", ["Tab"], must=["もどる"])
    hears("Escape leaves the chooser", ["Escape"], must=["こうたい"])
    words_only(spoken()[first:], r"[○◎！：＝]|white circle|イコール|ニジュウマル")
    passed("every line in words")
    synthesizer_can_say_it()
    key("ctrl+q")
    print(f"{checks} passed, 0 failed")
    sys.exit(0)

# The toolbar: one stop before the tabs; arrows between the buttons; the key
# of each in its description; F7 and F8 say what they set.
hears("Shift+Tab from the tabs reaches the toolbar, with its key",
      ["shift+Tab"], must=["おわる", "キー　コントロール　キュー"])
hears("Right moves to the next toolbar button", ["Right"], must=["こうかおん　あり", "キー　エフ7"])
hears("F7 says the sound is on", ["F7"], must=["こうかおん　あり"])
hears("F8 says the sound is off", ["F8"], must=["こうかおん　なし"])
hears("Tab goes on to the tabs", ["Tab"], must=["はじめ"])

# The table: a fact by Tab, with its reading; Space plays its voice.
hears("Tab reaches the first fact with its reading", ["Tab"],
      must=["1×1=  1", "いち　いちが　いち"])
before = loud_bytes()
key("space")
deadline = time.monotonic() + 5
while time.monotonic() < deadline and loud_bytes() <= before:
    time.sleep(0.1)
if loud_bytes() <= before:
    fail("Space on the fact played nothing")
passed("Space plays the fact's voice")

# Practice: the question alone, then the line with the answer on Enter.
hears("Ctrl+Tab shows the practice page", ["ctrl+Tab"], must=["こたえとせつめい"])
hears("a practice question is read without its answer", ["Tab"], must=["1×1="],
      must_not=["いち　いちが　いち"])
hears("Enter speaks the practice line, brackets left out", ["Return"],
      must=["1×1= 1　いち　いちが　いち"], must_not=["カッコ"])

# The quiz grid: cells by their fact, empty ones as から; after Enter the
# focus stays on the cell.
said = hears("Ctrl+Tab shows the quiz grid: the page and its cell", ["ctrl+Tab"],
             must=["くくの　もんだい", "１×１　"])
# The page's own name, as every page says it, not only the grid's.
if not any(re.match(r"もんだい", line) for line in said):
    fail(f"Ctrl+Tab onto the quiz page never said its name: {said!r}")
passed("the quiz page says its name")
hears("a typed answer is read with its cell's fact", ["7"], must=["１×１　7"],
      must_not=["ヘッダー"])
hears("after Enter the cell is heard with what it now holds", ["Return"], must=["１×１　7"],
      must_not=["くくの　もんだい"])
hears("and the focus stays on the cell", ["Right"], must=["２×１　"],
      must_not=["くくの　もんだい", "table with"])
said = hears("Down speaks the cell below", ["Down"], must=["２×２　"])
cells_said = [line for line in said if re.search(r"[１-９]×[１-９]　", line)]
if len(cells_said) != 1:
    fail(f"Down read {len(cells_said)} cells, not the one: {said!r}")
passed("Down speaks that cell alone, not its row")
said = hears("Up, the cell above", ["Up"], must=["２×１　"])
if len([line for line in said if re.search(r"[１-９]×[１-９]　", line)]) != 1:
    fail(f"Up read more than the one cell: {said!r}")
# The sheet leaves each cell empty at random (a whole row can be given), so
# snake through the rows until one is heard as から.
def walk_to_empty_cell():
    for row in range(9):
        if row:
            key("Down", pause=0.5)
            time.sleep(0.5)
            if any(re.search(r"[１-９]×[１-９]　から", line) for line in new_lines()):
                return True
        for step in range(8):
            key("Right" if row % 2 == 0 else "Left", pause=0.5)
            time.sleep(0.5)
            if any(re.search(r"[１-９]×[１-９]　から", line) for line in new_lines()):
                return True
    return False


if not walk_to_empty_cell():
    fail("no empty cell of the sheet was read as から")
passed("an empty cell is read as から")
key("ctrl+Home", pause=0.5)
new_lines()
said = hears("the check result is spoken in words", ["Tab", "space"], must=["まるが　ない　マスは　"])
result = next(line for line in said if "まるが　ない　マスは" in line)

# Ctrl+Tab from the toolbar and from the news button: the new page by name.
hears("Ctrl+Shift+Tab from the toolbar says the page it shows", ["shift+Tab"] * 3 + ["ctrl+shift+Tab"],
      must=["れんしゅう"], seconds=10)
hears("Ctrl+Tab from there, the page after", ["ctrl+Tab"], must=["もんだい"])
hears("Ctrl+Tab from the toolbar says the page it shows", ["ctrl+Tab"],
      must=["けんてい"], seconds=10)
hears("Ctrl+Shift+Tab from there, the page before", ["ctrl+shift+Tab"], must=["もんだい"])
hears("the news button is heard in words", ["shift+Tab"], must=["かずっこの　おしらせを　たしかめる"],
      must_not=["https", "スラッシュ"])
hears("Ctrl+Tab from the news button too", ["ctrl+Tab"], must=["けんてい"])
hears("and back", ["ctrl+shift+Tab"], must=["もんだい"])
hears("Tab round to the grid again names its cell", ["Tab", "Tab", "Tab"],
      must=["くくの　もんだい", "１×１　"])

# Another page and back: nothing old, nothing empty.
hears("Ctrl+Tab shows けんてい: modes as radio buttons, with the arrows named",
      ["ctrl+Tab"], must=["あがり", "ラジオボタン", "やじるしキーで"], seconds=10)
hears("Right selects the next mode", ["Right"], must=["さがり", "selected"])
hears("Left selects the first again", ["Left"], must=["あがり", "selected"])
hears("going back to the quiz page speaks no old result",
      ["ctrl+shift+Tab"], must=["くくの　もんだい"], must_not=["まるが", r"^通知\.?$", r"^通知 *$"])
hears("and to けんてい again", ["ctrl+Tab"], must=["あがり"])

# A round of the 1のだん going up, heard whole: each question, each piece of
# feedback with how to go on, and the round's end; nothing moves by itself.
hears("Tab reaches the 1のだん", ["Tab"], must=["１のだん", "はんこ　なし"])
hears("Space starts the round and asks the first question", ["space"], must=["１×１＝"])
hears("a right answer is heard whole, with how to go on", ["1", "Return"],
      must=["せいかい", "エンター で　つぎへ"], must_not=["１×２＝"], seconds=8, settle=3.0)
passed("the next question waits for the child")
hears("Enter asks the next question", ["Return"], must=["１×２＝"])
for n in range(2, 9):
    hears(f"1 × {n}", [*str(n), "Return"], must=["せいかい"], settle=0.3)
    hears(f"then 1 × {n + 1}", ["Return"], must=[f"１×{chr(ord('０') + n + 1)}＝"], settle=0.3)
hears("1 × 9", ["9", "Return"], must=["せいかい"], settle=0.3)
hears("the round's result is spoken", ["Return"], must=["ごうかく　はんこ　ゲット", "じかん"],
      seconds=10)

# The map: one stop, each fact with how it stands.
hears("もどる leaves the round", ["Return"], must=["１のだん", "はんこ　あがり"])
hears("Tab through the 段 to whose turn it is", ["Tab"] * 9,
      must=["こうたい", "いまは　なまえなし　の　ばん"], seconds=10)
hears("then the grown-ups' button", ["Tab"], must=["おうちの　かた"])
hears("Tab to the map", ["Tab"], must=["１×１　できた"])
hears("the arrows move over the map", ["Right"], must=["２×１　まだ"])
hears("and down the 段", ["Left", "Down"], must=["１×２　できた"])

# Another child: with one child so far, こうたい asks for a name at once.
hears("こうたい asks for a new name", ["shift+Tab", "shift+Tab", "space"],
      must=["あたらしい　なまえを　いれてね"])
hears("a name that is no name is refused in words", ["7", "Return"],
      must=["ひらがな　カタカナ　かんじ　ローマじで　いれてね"], must_not=["[！：、]"])
hears("the first name is the first child's", ["BackSpace", "type:けん", "Return"],
      must=["けん　の　ばん"])
hears("a second child", ["space", "type:はな", "Return"], must=["はな　の　ばん"])
hears("こうたい lists two", ["space"], must=["だれが　やる"], must_not=["クエスチョン", "ギモンフ"])
hears("あたらしく　ふやす says where the focus went", ["Tab", "space"],
      must=["あたらしい　なまえを　いれてね", "ひらがな"])
hears("Escape leaves the chooser", ["Escape"], must=["こうたい"])
hears("the gate asks a multiplication in words", ["Tab", "space"],
      must=["おうちの　かたへ", "かける"])
hears("a wrong answer is said before the gate closes", ["1", "Return"], must=["ちがいます"])
time.sleep(1.8)
pass_the_gate()

# The grown-ups' view: its window, its lists with their values, every tab
# left by Tab, the charts in words, and every result heard.
hears("the right answer opens the grown-ups' view on the child list, with its value",
      ["Return"], must=["おうちのかたへ　かずっこ", "こども　はな"], seconds=12)
hears("a child with no answers: said, not drawn", ["Tab", "Tab", "Tab", "Tab"],
      must=["まだこたえがありません"], seconds=8)
hears("back to the child list", ["shift+Tab"] * 4, must=["こども　はな"], seconds=8)
hears("another child: its value said", ["Up"], must=["けん"])
hears("the period list says its value", ["Tab"], must=["きかん　かこ　なのかかん"])
hears("and again when it changes", ["Down"], must=["かこ　さんじゅうにちかん"])
hears("the close button", ["Tab"], must=["とじる"])
hears("then the tabs", ["Tab"], must=["ひごと"])
hears("Tab from the tabs reaches the chart in words, day by day", ["Tab"],
      must=["せいかい　9"], seconds=6)
hears("Tab leaves the table", ["Tab"], must=["なまえ"], must_not=["せいかい"])
hears("Shift+Tab comes back into it", ["shift+Tab"], must=["せいかい"])
hears("and Shift+Tab leaves it for the tabs", ["shift+Tab"], must=["ひごと"])
hears("the per-段 tab", ["Right"], must=["だんごと"])
hears("its table, each cell with its 段", ["Tab"], must=["1のだん　こたえのかず"])
hears("Down: the next row says its 段", ["Down"], must=["2のだん"])
hears("Tab leaves that table too", ["Tab"], must=["なまえ"])
hears("Shift+Tab back to the tabs", ["shift+Tab", "shift+Tab"], must=["だんごと"])
hears("最速タイム", ["Right"], must=["さいそくタイム"])
hears("its 段 list, with its value", ["Tab"], must=["だん　1のだん"])
hears("its best times, in words", ["Tab"], must=["あがり"])
hears("にがて", ["shift+Tab", "shift+Tab", "Right"], must=["にがて"])
hears("no にがて: said in a sentence reached by Tab", ["Tab"], must=["にがてのくくはありません"])
hears("a name refused, heard", ["Tab", "ctrl+a", "type:はな"], must=["は"])
hears("the name's reading comes next", ["Tab"], must=["よみ"])
hears("then the button", ["Tab", "space"], must=["そのなまえのこはもういます"])
hears("a new name, heard", ["shift+Tab", "shift+Tab", "ctrl+a", "type:たろう", "Return"],
      must=["けんのなまえを　たろうにかえました"])
hears("the print dialog, in Japanese", ["Tab", "Tab", "Tab", "Tab", "space"],
      must=["くくカードをいんさつ", "プリンタ"], seconds=10)
hears("print cancelled, heard", ["Escape"], must=["くくカードはいんさつしませんでした"], seconds=8)
hears("the card saved as a PDF: Qt's save dialog, in Japanese", ["Tab", "space"],
      must=["ファイル名"], seconds=10)
hears("Enter saves, heard", ["Return"], must=["くくカードを　ピーディーエフにほぞんしました　ばしょは　ホームフォルダ"], seconds=10)
hears("removing asks in words", ["shift+Tab", "shift+Tab", "space"],
      must=["たろう　をけしますか"], seconds=8)
hears("yes removes the child, heard", ["shift+Tab", "space"],
      must=["たろうをけしました　こたえは　シーエスブイファイルにのこしました　ばしょは"], seconds=8)
hears("Escape closes the view", ["Escape"], must=["かずっこ　バージョン　1　てん　0"], seconds=8)

# Zoom, heard.
hears("a zoom step is heard", ["ctrl+plus"], must=["おおきさ　125パーセント"])
hears("back to 100 %", ["ctrl+0"], must=["おおきさ　100パーセント"])
hears("no smaller, heard", ["ctrl+minus"], must=["これより　ちいさく　できません"])

# The About box: the program's name and version; Enter closes it.
hears("the About box says the name and version", ["F9"], must=["かずっこ　バージョン 1　てん　1"])
hears("Enter closes it", ["Return"], must=["かずっこ　バージョン　1　てん　0"])

# Words, never symbols, in everything Orca said; no empty notice.
everything = spoken()
words_only(everything)
passed(f"{len(everything)} lines spoken, every one in words")

# What the synthesizer was given, checked as it was said.
synthesizer_can_say_it()
with open(app_log, encoding="utf-8", errors="replace") as f:
    log = f.read()
if "QAccessibleTable" in log:
    fail("the grid's table complained: " + next(l for l in log.splitlines() if "QAccessibleTable" in l))
passed("no warning from Qt's table")

key("ctrl+q")
print(f"{checks} passed, 0 failed")
