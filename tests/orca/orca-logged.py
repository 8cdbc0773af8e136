"""Runs Orca with what it speaks written, line by line, to a file.

Orca keeps its "SPEECH OUTPUT:" lines in a logger named "speech" but writes
its debug file only when it ends; this adds a handler that flushes each line.
Usage: orca-logged.py SPEECH_LOG [orca's own arguments]
"""
import logging
import os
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
# ORCA_DEBUG_LOG=FILE: Orca's own account of each event, line by line.
if os.environ.get("ORCA_DEBUG_LOG"):
    sys.path.insert(0, "/usr/lib/python3/dist-packages")
    from orca import debug

    debug.debugFile = open(os.environ["ORCA_DEBUG_LOG"], "w", buffering=1, encoding="utf-8")
    debug.debugLevel = debug.LEVEL_INFO
sys.argv = ["/usr/bin/orca", *sys.argv[2:]]
runpy.run_path("/usr/bin/orca", run_name="__main__")
