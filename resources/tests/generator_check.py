"""What the checks of the generators share: running a generator on a source
and checking that bad sources are refused with their line, writing nothing."""

import os
import subprocess
import sys
import tempfile


def run(generator, source, source_name, output_name):
    """Runs `generator` on `source` (text, or bytes as they are) written as
    `source_name`; answers its exit code, its error text and the bytes
    written (None for none)."""
    with tempfile.TemporaryDirectory() as directory:
        path = os.path.join(directory, source_name)
        output = os.path.join(directory, "out", output_name)
        with open(path, "wb") as handle:
            handle.write(source if isinstance(source, bytes) else source.encode("utf-8"))
        result = subprocess.run([sys.executable, generator, path, output],
                                capture_output=True, text=True)
        data = open(output, "rb").read() if os.path.exists(output) else None
        return result.returncode, result.stderr, data


def check_refused(run_source, bad, failures):
    """Each (source, line, words) of `bad` must fail, naming the line and
    saying the words, and write nothing."""
    for source, line, words in bad:
        code, error, data = run_source(source)
        if code == 0 or line not in error or words not in error or data is not None:
            failures.append("%r: code %d, error %r, wrote %r" % (source[:40], code, error, data))


def finish(failures):
    for failure in failures:
        print("FAIL:", failure)
    sys.exit(1 if failures else 0)
