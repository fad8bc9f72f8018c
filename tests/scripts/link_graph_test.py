#!/usr/bin/env python3
"""The link rules on planted build files: each link allowed or refused as the
levels say, and the tree's own libraries keep them.

Usage: link_graph_test.py LINK_GRAPH_SCRIPT
"""
import contextlib
import io
import sys
import unittest

from script_module import load


link_rules = None

# The libraries every planted case adds to.
BASE = [
    ("console", "add_library(zolmira_base STATIC a.cpp)\n"
                "add_library(zolmira_console INTERFACE)\n"
                "target_link_libraries(zolmira_console INTERFACE zolmira_screen zolmira_printer)"),
    ("console/numbers", "add_library(zolmira_numbers STATIC a.cpp)\n"
                        "target_link_libraries(zolmira_numbers PUBLIC zolmira_base)"),
    ("console/screen", "add_library(zolmira_screen STATIC a.cpp)\n"
                       "target_link_libraries(zolmira_screen PUBLIC zolmira_numbers zolmira_base Threads::Threads)\n"
                       "add_library(zolmira_cp437 STATIC b.cpp)"),
    ("console/printer", "add_library(zolmira_printer STATIC a.cpp)  # the channel\n"
                        "target_link_libraries(zolmira_printer PUBLIC zolmira_numbers)"),
    ("ui", "add_library(zolmira_widgets STATIC a.cpp)\ntarget_link_libraries(zolmira_widgets PUBLIC zolmira_console)"),
    ("formulation/screens", "add_library(zolmira_formulation_screens STATIC a.cpp)\n"
                            "target_link_libraries(zolmira_formulation_screens PUBLIC zolmira_widgets)"),
]

# (folder, build file text, the fault expected or None)
CASES = [
    ("catalogue", "add_library(zolmira_catalogue STATIC a.cpp)\n"
                  "target_link_libraries(zolmira_catalogue PUBLIC zolmira_numbers csv)", None),
    ("catalogue", "add_library(zolmira_catalogue STATIC a.cpp)\n"
                  "target_link_libraries(zolmira_catalogue\n  PUBLIC zolmira_numbers\n  PRIVATE zolmira_console)",
     "zolmira_catalogue links zolmira_console: catalogue works without a screen"),
    ("catalogue/exchange", "add_library(zolmira_catalogue_exchange STATIC a.cpp)\n"
                           "target_link_libraries(zolmira_catalogue_exchange PUBLIC zolmira_cp437)", None),
    ("catalogue/exchange", "add_library(zolmira_catalogue_exchange STATIC a.cpp)\n"
                           "target_link_libraries(zolmira_catalogue_exchange PUBLIC zolmira_widgets)",
     "zolmira_catalogue_exchange links zolmira_widgets: catalogue/exchange works without a screen"),
    ("console/numbers", "target_link_libraries(zolmira_numbers PUBLIC zolmira_printer)",
     "zolmira_numbers links zolmira_printer: console/numbers may not depend on console/printer"),
    ("console/screen", "target_link_libraries(zolmira_screen PUBLIC zolmira_console)",
     "link cycle: zolmira_console -> zolmira_screen -> zolmira_console"),
    ("ui", "add_library(zolmira_menu STATIC m.cpp)\ntarget_link_libraries(zolmira_menu PUBLIC zolmira_widgets)", None),
    ("ui", "target_link_libraries(zolmira_widgets PUBLIC zolmira_formulation_screens)",
     "zolmira_widgets links zolmira_formulation_screens: ui may not depend on formulation/screens"),
    ("app/command_line", "add_library(zolmira_command_line STATIC a.cpp)\n"
                         "target_link_libraries(zolmira_command_line PUBLIC zolmira_formulation_screens)",
     "zolmira_command_line links zolmira_formulation_screens: app/command_line works without a screen"),
    ("app/command_line", "add_library(zolmira_command_line STATIC a.cpp)\n"
                         "target_link_libraries(zolmira_command_line PUBLIC zolmira_widgets)",
     "zolmira_command_line links zolmira_widgets: app/command_line works without a screen"),
]


class LinkRulesTest(unittest.TestCase):
    def test_each_planted_link_is_judged_by_its_levels(self):
        self.assertEqual(link_rules.faults(link_rules.read_graph(BASE)), [])
        for folder, text, expected in CASES:
            with self.subTest(folder=folder, text=text):
                found = link_rules.faults(link_rules.read_graph(BASE + [(folder, text)]))
                if expected:
                    self.assertIn(expected, found)
                else:
                    self.assertEqual(found, [])

    def test_a_grant_no_longer_used_fails_the_check(self):
        saved = link_rules.SCREEN_LINKS_STILL_GRANTED
        link_rules.SCREEN_LINKS_STILL_GRANTED = {("zolmira_command_line", "zolmira_formulation_screens")}
        self.addCleanup(setattr, link_rules, "SCREEN_LINKS_STILL_GRANTED", saved)
        for name, target in link_rules.SCREEN_LINKS_STILL_GRANTED:
            planted = (f"add_library({name} STATIC a.cpp)\n"
                       f"target_link_libraries({name} PUBLIC zolmira_numbers)")
            found = link_rules.faults(link_rules.read_graph(BASE + [("app/command_line", planted)]))
            self.assertIn(f"{name} no longer links {target}: its grant is to go", found)

    def test_the_tree_keeps_the_rules(self):
        with contextlib.redirect_stdout(io.StringIO()) as out:
            status = link_rules.check(link_rules.read_graph(link_rules.build_files()))
        self.assertEqual((status, out.getvalue()), (0, ""))


if __name__ == "__main__":
    link_rules = load(sys.argv.pop(1))
    unittest.main()
