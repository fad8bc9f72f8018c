"""A script of scripts/ loaded as a module, for the tests of its functions
(the scripts' names have hyphens, which no import statement takes)."""
import importlib.util
import pathlib


def load(path):
    spec = importlib.util.spec_from_file_location(pathlib.Path(path).stem.replace("-", "_"), path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module
