#!/usr/bin/python3
"""Prints the cells of a CSV file as LibreOffice reads them into its sheet.

Usage: libreoffice_cells.py FILE.csv

One line per row of the sheet's used area, cells separated by a space: a
number as Python's repr of the double the cell holds (its every digit, which
no file that LibreOffice 7.4 writes keeps), "-" for any other cell. The
office runs headless with a profile of its own, which is removed at the end.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

CONNECT_TRIES = 600  # 0.1 s apart


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def main(path):
    profile = tempfile.mkdtemp(prefix="quorva-lo-")
    pipe = "quorva_cells_%d" % os.getpid()
    office = subprocess.Popen(
        ["soffice", "-env:UserInstallation=" + uno.systemPathToFileUrl(profile),
         "--headless", "--invisible", "--norestore", "--nologo", "--nodefault",
         "--accept=pipe,name=%s;urp;" % pipe],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        local = uno.getComponentContext()
        resolver = local.ServiceManager.createInstanceWithContext(
            "com.sun.star.bridge.UnoUrlResolver", local)
        context = None
        for _ in range(CONNECT_TRIES):
            try:
                context = resolver.resolve(
                    "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
                break
            except NoConnectException:
                if office.poll() is not None:
                    break
                time.sleep(0.1)
        if context is None:
            sys.exit("libreoffice_cells.py: the office did not start")
        desktop = context.ServiceManager.createInstanceWithContext(
            "com.sun.star.frame.Desktop", context)
        # Comma-separated, quote ", UTF-8 (76), from line 1.
        doc = desktop.loadComponentFromURL(
            uno.systemPathToFileUrl(os.path.abspath(path)), "_blank", 0,
            (prop("FilterName", "Text - txt - csv (StarCalc)"),
             prop("FilterOptions", "44,34,76,1"), prop("Hidden", True)))
        sheet = doc.Sheets.getByIndex(0)
        cursor = sheet.createCursor()
        cursor.gotoEndOfUsedArea(False)
        rows = cursor.RangeAddress.EndRow + 1
        columns = cursor.RangeAddress.EndColumn + 1
        value = uno.Enum("com.sun.star.table.CellContentType", "VALUE")
        for r in range(rows):
            cells = []
            for c in range(columns):
                cell = sheet.getCellByPosition(c, r)
                cells.append(repr(cell.getValue()) if cell.getType() == value else "-")
            print(" ".join(cells))
        doc.close(True)
        try:
            desktop.terminate()
        except Exception:  # the bridge goes down with the office
            pass
        office.wait(timeout=60)
    finally:
        if office.poll() is None:
            office.kill()
            office.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
