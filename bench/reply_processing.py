"""What a related-keyword query does with a reply, in Python: UTF-8 to GBK ("?" for what GBK lacks), back to
text, every run of ideographs collected into a list. Usage: reply_processing.py FILE REPETITIONS; prints the
seconds and the number of runs found, one line per repetition. The file is read once, before any timing."""
import re
import sys
import time


def process(reply):
    gbk = reply.decode("utf-8", "replace").encode("gbk", "replace")
    return re.findall("[\u4e00-\u9fa5]+", gbk.decode("gbk", "replace"))


def main():
    path, repetitions = sys.argv[1], int(sys.argv[2])
    with open(path, "rb") as file:
        reply = file.read()
    for _ in range(repetitions):
        start = time.perf_counter()
        entries = process(reply)
        print(time.perf_counter() - start, len(entries), flush=True)


main()
