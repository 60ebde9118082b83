#!/usr/bin/env python3
"""The generator refuses a second gym whose layout would not play: two spots on one place, a spot off
the floor. Run by the suite (LevelAssets.TheGeneratorRefusesABrokenSecondGym)."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gym  # noqa: E402


def second_gym():
    make_gym.TUNING = make_gym.TUNING2
    for part in (make_gym.objects, make_gym.order, make_gym.prices, make_gym.placed, make_gym.floors):
        part.clear()
    make_gym.build_second()


class SecondGym(unittest.TestCase):
    def test_the_shipped_layout_passes(self):
        second_gym()
        make_gym.check_floor()
        names = [o["name"] for o in make_gym.objects]
        self.assertIn("PortalBack", names)
        self.assertEqual(len(names), len(set(names)), "each object's name is its own")

    def test_two_spots_on_one_place_are_refused(self):
        second_gym()
        spots = [o for o in make_gym.objects if o.get("prefab") == "PurchaseSpot"]
        spots[1]["position"] = [spots[0]["position"][0] + 0.5, 0, spots[0]["position"][2]]
        with self.assertRaises(SystemExit) as refused:
            make_gym.check_floor()
        self.assertIn("closer than", str(refused.exception))
        self.assertIn(spots[1]["name"], str(refused.exception))

    def test_a_spot_off_the_floor_is_refused(self):
        second_gym()
        spot = next(o for o in make_gym.objects if o.get("prefab") == "PurchaseSpot")
        spot["position"] = [0, 0, -40]
        with self.assertRaises(SystemExit) as refused:
            make_gym.check_floor()
        self.assertIn("off the floor", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
