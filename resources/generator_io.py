"""What the generators of resources/ share: reading the readable source,
reporting its mistakes, and writing the bytes whole or not at all."""

import os
import sys
import tempfile


def generate(argv, convert, source_error):
    """Runs a generator: `argv` is SCRIPT SOURCE OUTPUT; `convert` turns the
    open source (text, UTF-8) into the bytes to write and raises
    `source_error` for a mistake. Answers the exit code: 0 written, 1 a
    mistake (reported with the source's name, nothing written), 2 usage."""
    if len(argv) != 3:
        sys.stderr.write("usage: %s SOURCE OUTPUT\n" % os.path.basename(argv[0]))
        return 2
    source, output = argv[1], argv[2]
    try:
        with open(source, encoding="utf-8") as handle:
            data = convert(handle)
    except (OSError, UnicodeDecodeError, source_error) as error:
        sys.stderr.write("%s: %s\n" % (source, error))
        return 1
    # Written beside the target and renamed, so a failed run leaves no
    # half-written output behind.
    directory = os.path.dirname(os.path.abspath(output))
    os.makedirs(directory, exist_ok=True)
    handle, temporary = tempfile.mkstemp(dir=directory, prefix="." + os.path.basename(output) + ".")
    try:
        with os.fdopen(handle, "wb") as stream:
            stream.write(data)
        os.chmod(temporary, 0o644)
        os.replace(temporary, output)
    except OSError as error:
        os.unlink(temporary)
        sys.stderr.write("%s: %s\n" % (output, error))
        return 1
    return 0
