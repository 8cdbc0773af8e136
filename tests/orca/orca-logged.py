"""Runs Orca with what it speaks written, line by line, to a file.

Orca keeps its "SPEECH OUTPUT:" lines in a logger named "speech" but writes
its debug file only when it ends; this adds a handler that flushes each line.
Usage: orca-logged.py SPEECH_LOG [orca's own arguments]
"""
import logging
import runpy
import sys


class Flushing(logging.FileHandler):
    def emit(self, record):
        super().emit(record)
        self.flush()


handler = Flushing(sys.argv[1], encoding="utf-8")
handler.setFormatter(logging.Formatter("%(message)s"))
speech = logging.getLogger("speech")
speech.setLevel(logging.INFO)
speech.addHandler(handler)
sys.argv = ["/usr/bin/orca", *sys.argv[2:]]
runpy.run_path("/usr/bin/orca", run_name="__main__")
