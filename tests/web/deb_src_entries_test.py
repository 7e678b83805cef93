#!/usr/bin/env python3
"""scripts/web/deb-src-entries on small apt folders: which deb-src twins it writes, and that a second
run changes nothing. Each case is an apt folder (file name -> contents) and the twins expected, as
(mirror, suite, components, key) in the order written; None when the file must not exist."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web", "deb-src-entries")
OURS = "sources.list.d/hexhouse-deb-src.sources"
KEY = "/usr/share/keyrings/debian-archive-keyring.gpg"

DEB822 = f"""Types: deb
# http://snapshot.debian.org/archive/debian/20250520T000000Z
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: {KEY}

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: {KEY}
"""

EMBEDDED_KEY = """Types: deb
URIs: http://mirror.example/debian/
Suites: bookworm
Components: main contrib
Signed-By:
 -----BEGIN PGP PUBLIC KEY BLOCK-----
 .
 mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w
 -----END PGP PUBLIC KEY BLOCK-----
"""

CASES = {
    # Debian 12's own layout (deb822): one twin for each suite, the key kept.
    "deb822": ({"sources.list.d/debian.sources": DEB822}, [
        ("http://deb.debian.org/debian", "bookworm", "main", KEY),
        ("http://deb.debian.org/debian", "bookworm-updates", "main", KEY),
        ("http://deb.debian.org/debian-security", "bookworm-security", "main", KEY)]),
    # The one-line format, options in brackets (signed-by kept, arch dropped), a trailing slash, comments.
    "one_line": ({"sources.list": f"# deb-src http://deb.debian.org/debian bookworm main\n"
                                  f"deb [arch=amd64 signed-by={KEY}] http://deb.debian.org/debian/ bookworm main non-free-firmware\n"
                                  "deb http://security.debian.org/debian-security bookworm-security main  # security\n"}, [
        ("http://deb.debian.org/debian", "bookworm", "main non-free-firmware", KEY),
        ("http://security.debian.org/debian-security", "bookworm-security", "main", "")]),
    # A twin that already exists (in either format) is not written again; only the missing one is.
    "partly_there": ({"sources.list": "deb http://deb.debian.org/debian bookworm main\n"
                                      "deb-src http://deb.debian.org/debian bookworm main\n",
                      "sources.list.d/updates.sources": "Types: deb\nURIs: http://deb.debian.org/debian\n"
                                                        "Suites: bookworm-updates\nComponents: main\n"}, [
        ("http://deb.debian.org/debian", "bookworm-updates", "main", "")]),
    "all_there": ({"sources.list.d/debian.sources": DEB822.replace("Types: deb\n", "Types: deb deb-src\n")}, None),
    # Third parties' repositories (other suites) and disabled entries get no twin.
    "third_party": ({"sources.list.d/nodesource.sources": "Types: deb\nURIs: https://deb.nodesource.com/node_20.x\n"
                                                          "Suites: nodistro\nComponents: main\n",
                     "sources.list.d/cloud.list": "deb https://packages.example.com/apt cloud-sdk-bookworm main\n",
                     "sources.list.d/off.sources": "Enabled: no\nTypes: deb\nURIs: http://deb.debian.org/debian\n"
                                                   "Suites: bookworm-backports\nComponents: main\n"}, None),
    # A key embedded in the field stays a block of continuation lines.
    "embedded_key": ({"sources.list.d/mirror.sources": EMBEDDED_KEY}, [
        ("http://mirror.example/debian", "bookworm", "main contrib",
         "\n -----BEGIN PGP PUBLIC KEY BLOCK-----\n .\n"
         " mQINBGPL0BUBEADmW5NdOOHwPIJlgPu6JDcKw/NZJPR8lsD3K87ZM18gzyQZJD+w\n -----END PGP PUBLIC KEY BLOCK-----")]),
}


def parse_ours(text):
    """The (mirror, suite, components, key) of each stanza of the file written."""
    out = []
    for stanza in text.split("\n\n")[1:]:
        fields, key = {}, None
        for line in stanza.strip("\n").splitlines():
            if line.startswith(" ") and key:
                fields[key] += "\n" + line
            else:
                key, value = line.split(":", 1)
                fields[key] = value.strip()
        assert fields["Types"] == "deb-src", stanza
        out.append((fields["URIs"], fields["Suites"], fields["Components"], fields.get("Signed-By", "")))
    return out


class DebSrcEntries(unittest.TestCase):
    def run_script(self, apt):
        r = subprocess.run([sys.executable, SCRIPT, apt, os.path.join(apt, "os-release")],
                           capture_output=True, text=True)
        self.assertEqual(r.returncode, 0, r.stderr)
        return r.stdout.strip()

    def test_cases(self):
        for name, (files, expected) in CASES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as apt:
                os.makedirs(os.path.join(apt, "sources.list.d"))
                with open(os.path.join(apt, "os-release"), "w") as f:
                    f.write('PRETTY_NAME="Debian GNU/Linux 12 (bookworm)"\nVERSION_CODENAME=bookworm\n')
                for path, text in files.items():
                    with open(os.path.join(apt, path), "w") as f:
                        f.write(text)
                said = self.run_script(apt)
                ours = os.path.join(apt, OURS)
                if expected is None:
                    self.assertFalse(os.path.exists(ours))
                    self.assertEqual(said, "")
                    continue
                with open(ours) as f:
                    written = f.read()
                self.assertEqual(parse_ours(written), expected)
                self.assertEqual(said, ", ".join(f"{m} {s}" for m, s, _, _ in expected))
                # Run again: the file is right, so nothing is said or changed.
                self.assertEqual(self.run_script(apt), "")
                with open(ours) as f:
                    self.assertEqual(f.read(), written)

    def test_twins_found_elsewhere_remove_ours(self):
        # Once the entries have their twins in another file, ours would repeat them: it goes.
        with tempfile.TemporaryDirectory() as apt:
            os.makedirs(os.path.join(apt, "sources.list.d"))
            with open(os.path.join(apt, "os-release"), "w") as f:
                f.write("VERSION_CODENAME=bookworm\n")
            with open(os.path.join(apt, "sources.list"), "w") as f:
                f.write("deb http://deb.debian.org/debian bookworm main\n")
            self.run_script(apt)
            self.assertTrue(os.path.exists(os.path.join(apt, OURS)))
            with open(os.path.join(apt, "sources.list"), "a") as f:
                f.write("deb-src http://deb.debian.org/debian bookworm main\n")
            self.run_script(apt)
            self.assertFalse(os.path.exists(os.path.join(apt, OURS)))


if __name__ == "__main__":
    unittest.main()
