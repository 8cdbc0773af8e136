"""Explore: print what Orca says while keys are pressed."""
import subprocess, sys, time
log = sys.argv[1]
def said():
    return open(log, encoding="utf-8").read()
def key(*names):
    for n in names:
        subprocess.run(["xdotool", "key", n], check=True)
        time.sleep(0.6)
time.sleep(3)
wid = subprocess.run(["xdotool", "search", "--name", "^かずっこ ver\\. 1\\.0$"], capture_output=True, text=True).stdout.split()[0]
subprocess.run(["xdotool", "windowactivate", "--sync", wid])
time.sleep(2)
key("Tab", "Right", "space")
time.sleep(2)
print(said())
key("ctrl+q")
