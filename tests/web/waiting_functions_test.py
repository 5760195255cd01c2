#!/usr/bin/env python3
"""The list of the game's functions that ASYNCIFY makes able to unwind, read from a small program
as wasm-dis writes it: what reaches the wait by a direct call, through an exception's invoke_
wrapper to the function it names, and through a virtual call to any function of the table of its
type is listed, and so is what reaches it through a std::function; what reaches it only through
the rest of the standard library, or not at all, is not."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "src" / "web"))
import waiting_functions  # noqa: E402

PROGRAM = r"""(module
 (type $i32_=>_none (func (param i32)))
 (type $none_=>_none (func))
 (import "a" "a" (func $JsWait (param f64 i32) (result i32)))
 (import "a" "b" (func $invoke_vi (param i32 i32)))
 (table $0 4 4 funcref)
 (elem (i32.const 1) $quadrake::WebHost::Poll\28\29 $quadrake::Screen::Clear\28int\29 $quadrake::Idle\28\29)
 (func $quadrake::WebHost::Poll\28\29 (param $0 i32)
  (drop
   (call $JsWait
    (f64.const 1)
    (i32.const 0)
   )
  )
 )
 (func $quadrake::Screen::Clear\28int\29 (param $0 i32)
  (nop)
 )
 (func $quadrake::Idle\28\29
  (nop)
 )
 (func $quadrake::Input::PollKey\28\29.1 (param $0 i32)
  (call_indirect (type $i32_=>_none)
   (local.get $0)
   (i32.load
    (local.get $0)
   )
  )
 )
 (func $quadrake::RunMenu\28quadrake::Game&\29 (param $0 i32)
  (call $invoke_vi
   (i32.const 3)
   (local.get $0)
  )
  (call $quadrake::Input::PollKey\28\29.1
   (local.get $0)
  )
 )
 (func $quadrake::DrawMenu\28\29 (param $0 i32)
  (call $invoke_vi
   (i32.const 2)
   (local.get $0)
  )
 )
 (func $quadrake::Dispatch\28int\29 (param $0 i32)
  (call $invoke_vi
   (local.get $0)
   (local.get $0)
  )
 )
 (func $std::__2::function<void\20\28\29>::operator\28\29\28\29\20const (param $0 i32)
  (call $quadrake::RunMenu\28quadrake::Game&\29
   (local.get $0)
  )
 )
 (func $quadrake::Keep\28\29 (param $0 i32)
  (call $std::__2::function<void\20\28\29>::operator\28\29\28\29\20const
   (local.get $0)
  )
 )
 (func $std::__2::__sort<quadrake::Before>\28\29 (param $0 i32)
  (call $quadrake::RunMenu\28quadrake::Game&\29
   (local.get $0)
  )
 )
 (func $quadrake::Sorted\28\29 (param $0 i32)
  (call $std::__2::__sort<quadrake::Before>\28\29
   (local.get $0)
  )
 )
 (func $main (param $0 i32)
  (call $quadrake::RunMenu\28quadrake::Game&\29
   (local.get $0)
  )
  (call $quadrake::DrawMenu\28\29
   (local.get $0)
  )
 )
)
"""


class WaitingFunctionsTest(unittest.TestCase):
    def test_lists_the_games_functions_from_which_the_wait_is_reached(self):
        listed = waiting_functions.WaitingFunctions(PROGRAM.split("\n"), ["JsWait"])
        self.assertEqual(listed, [
            "quadrake::WebHost::Poll()",
            # Its virtual call may reach WebHost::Poll, which takes one i32 as Screen::Clear does.
            # The link reads "." as a blank; "*" stands for it.
            "quadrake::Input::PollKey()*1",
            "quadrake::RunMenu(quadrake::Game&)",
            # A pointer read at run time may lead to any function of the table of its type.
            "quadrake::Dispatch(int)",
            # A callable kept in a std::function is called through the std::function.
            "std::__2::function<void ()>::operator()() const",
            "quadrake::Keep()",
            "main",
        ])


if __name__ == "__main__":
    unittest.main()
