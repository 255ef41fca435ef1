"""What the bootstrap's picture scripts share: writing the file they make."""
import os


def write_replacing(path, data):
    """Writes the bytes beside `path` first and then puts them in its place,
    so that a build stopped half way never leaves half a file."""
    temp = path + ".tmp"
    with open(temp, "wb") as out:
        out.write(data)
    os.replace(temp, path)
