#!/usr/bin/env python3
"""The include rules on planted includes: each allowed or refused as the
layers say, and a graph with one bad include or a cycle fails the check.

Usage: include_graph_test.py INCLUDE_GRAPH_SCRIPT
"""
import contextlib
import io
import sys
import unittest

from script_module import load


graph_rules = None

# (source, target, allowed)
CASES = [
    # Down the layers, within a folder, never up or to a sibling model.
    ("ui/field_editor.cpp", "console/numbers/field_rules.h", True),
    ("ui/field_editor.cpp", "console/screen/text_console.h", True),
    ("console/numbers/field_rules.cpp", "ui/field_editor.h", False),
    ("console/screen/text_console.h", "console/printer/printer_channel.h", False),
    ("catalogue/catalogue_file.cpp", "catalogue/fertiliser_record.h", True),
    ("catalogue/fertiliser_record.h", "formulation/formulation_problem.h", False),
    # Back ends: only the start-up includes them; they include their model.
    ("app/start_up.cpp", "console/screen/ncurses/ncurses_terminal.h", True),
    ("app/command_line/command_line.cpp", "console/screen/ncurses/ncurses_terminal.h", False),
    ("console/screen/ncurses/key_reader.cpp", "console/screen/key_code.h", True),
    ("console/screen/ncurses/key_reader.cpp", "ui/menu_box.h", False),
    # The models, the exchange and the command line work without a screen.
    ("catalogue/listing_line.cpp", "console/screen/text_console.h", False),
    ("catalogue/listing_line.cpp", "console/screen/terminal.h", False),
    ("catalogue/listing_line.cpp", "ui/yes_no.h", False),
    ("catalogue/exchange/field_answers.cpp", "ui/field_editor.h", False),
    ("catalogue/exchange/field_answers.cpp", "console/screen/cp437.h", True),
    ("catalogue/exchange/field_answers.cpp", "console/numbers/field_rules.h", True),
    ("catalogue/exchange/catalogue_csv.cpp", "catalogue/screens/catalogue_editor.h", False),
    ("formulation/report_figures.cpp", "formulation/screens/results_report.h", False),
    ("formulation/report_figures.cpp", "console/screen/ncurses/ncurses_terminal.h", False),
    ("formulation/load_candidates.cpp", "catalogue/catalogue_file.h", True),
    ("app/command_line/target_answers.cpp", "formulation/screens/targets_screen.h", False),
    ("app/command_line/target_answers.cpp", "ui/field_editor.h", False),
    ("app/command_line/target_answers.cpp", "formulation/formulation_problem.h", True),
    # The screens sit on their models and the widgets.
    ("catalogue/screens/catalogue_editor.cpp", "ui/field_editor.h", True),
    ("catalogue/screens/catalogue_editor.cpp", "catalogue/catalogue_file.h", True),
    ("catalogue/screens/catalogue_editor.cpp", "formulation/screens/targets_screen.h", False),
    ("catalogue/screens/catalogue_listing.cpp", "formulation/screens/results_report.h", False),
    ("formulation/screens/targets_screen.cpp", "console/screen/text_console.h", True),
    ("app/main_menu.cpp", "formulation/screens/targets_screen.h", True),
]


class IncludeRulesTest(unittest.TestCase):
    def test_each_planted_include_is_judged_by_its_layers(self):
        for source, target, allowed in CASES:
            with self.subTest(source=source, target=target):
                self.assertEqual(graph_rules.allowed(source, target), allowed)

    PLANTED_GRANT = ("app/command_line/report_text.cpp", "console/screen/text_console.h")

    def granting(self, grants):
        """Runs with `grants` in place of the tree's own grants."""
        saved = graph_rules.SCREEN_INCLUDES_STILL_GRANTED
        graph_rules.SCREEN_INCLUDES_STILL_GRANTED = grants
        self.addCleanup(setattr, graph_rules, "SCREEN_INCLUDES_STILL_GRANTED", saved)

    def test_a_screen_include_granted_to_one_source_is_refused_to_its_neighbours(self):
        source, target = self.PLANTED_GRANT
        self.assertFalse(graph_rules.allowed(source, target))
        self.granting({self.PLANTED_GRANT})
        self.assertTrue(graph_rules.allowed(source, target))
        self.assertFalse(graph_rules.allowed("app/command_line/command_line.cpp", target))
        self.assertFalse(graph_rules.allowed("formulation/report_figures.cpp", target))

    def quiet_check(self, graph):
        with contextlib.redirect_stdout(io.StringIO()) as out:
            status = graph_rules.check(graph)
        return status, out.getvalue()

    def test_one_bad_include_fails_the_check_and_is_named(self):
        good = {"catalogue/listing_line.cpp": ["catalogue/fertiliser_record.h"],
                "catalogue/fertiliser_record.h": []}
        self.assertEqual(self.quiet_check(good), (0, ""))
        bad = dict(good)
        bad["catalogue/listing_line.cpp"] = ["catalogue/fertiliser_record.h", "console/screen/text_console.h"]
        status, out = self.quiet_check(bad)
        self.assertEqual(status, 1)
        self.assertIn("catalogue/listing_line.cpp includes console/screen/text_console.h", out)
        self.assertIn("without a screen", out)

    def test_a_grant_no_longer_used_fails_the_check(self):
        self.granting({self.PLANTED_GRANT})
        source, target = self.PLANTED_GRANT
        status, out = self.quiet_check({source: []})
        self.assertEqual(status, 1)
        self.assertIn(f"{source} no longer includes {target}", out)

    def test_a_cycle_fails_the_check(self):
        status, out = self.quiet_check({"ui/a.h": ["ui/b.h"], "ui/b.h": ["ui/a.h"]})
        self.assertEqual(status, 1)
        self.assertIn("include cycle", out)

    def test_the_tree_keeps_the_rules(self):
        self.assertEqual(self.quiet_check(graph_rules.includes()), (0, ""))


if __name__ == "__main__":
    graph_rules = load(sys.argv.pop(1))
    unittest.main()
