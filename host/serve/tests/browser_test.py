"""The live cockpit in a real headless Chromium: the page loads every window, AP1 clicked on the
FCU lights its lamp in the next picture with its key event in the trace view, a keyboard
shortcut typed into the page reaches the module's keyboard device and works its control once, and a
second tab sees the same cockpit. Exits 77 (skipped) only when no browser can start."""

import argparse
import math
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time
import wave

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select

# The FCU sits at 322,0 of the main panel; AP1 at 154,52 (26 x 21) in it.
AP1 = (322 + 154, 52, 26, 21)
AP1_POINT = (AP1[0] + 13, AP1[1] + 10)
AP_MASTER = "ap_master_toggle"
MASTER1_OFF = "engine1_master_off"


def tone(path, hz, seconds=0.15, rate=22050):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        frames = b"".join(struct.pack("<h", int(6000 * math.sin(2 * math.pi * hz * i / rate)))
                          for i in range(int(seconds * rate)))
        w.writeframes(frames)


def wait(what, condition, seconds=15.0):
    end = time.time() + seconds
    while time.time() < end:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + what)


def start_server(args, out):
    sounds = os.path.join(out, "sounds")
    os.makedirs(os.path.join(sounds, "Sound"), exist_ok=True)
    tone(os.path.join(sounds, "Sound", "Button_Press.wav"), 880)
    tone(os.path.join(sounds, "Sound", "MURN_ORVA_CLICK.wav"), 1400, 0.05)
    command = [args.host, "serve", args.panel, "--module", args.module, "--standins", args.standins,
               "--sounds", sounds, "--out", os.path.join(out, "run"), "--port", "0"]
    log = open(os.path.join(out, "serve.log"), "w")
    server = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=log, text=True)
    line = server.stdout.readline()
    if "http://" not in line:
        server.kill()
        server.wait()
        raise AssertionError("orva-host serve did not start: " + line + open(log.name).read())
    return server, line[line.index("http://"):].split()[0]


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
              "--window-size=1720,1180", "--autoplay-policy=no-user-gesture-required"]:
        options.add_argument(a)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def lamp_green(driver):
    """Pixels of the AP1 lamp, as the page's canvas shows them, where green clearly leads."""
    return driver.execute_script("""
        const c = document.querySelector('canvas[data-window="0"]');
        const d = c.getContext('2d').getImageData(arguments[0], arguments[1], arguments[2], arguments[3]).data;
        let n = 0;
        for (let i = 0; i < d.length; i += 4) if (d[i+1] > 150 && d[i+1] > d[i] + 60 && d[i+1] > d[i+2] + 60) n++;
        return n;""", *AP1)


def brightness(driver, window=0):
    """A window's mean brightness as its canvas shows it (0 the main panel, 2 the pedestal)."""
    return driver.execute_script("""
        const c = document.querySelector('canvas[data-window="' + arguments[0] + '"]');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let sum = 0;
        for (let i = 0; i < d.length; i += 4) sum += d[i] + d[i+1] + d[i+2];
        return sum / (d.length / 4);""", window)


def canvas_frame(driver):
    return int(driver.find_element(By.CSS_SELECTOR, 'canvas[data-window="0"]').get_attribute("data-frame") or -1)


def canvas_night(driver):
    return driver.find_element(By.CSS_SELECTOR, 'canvas[data-window="0"]').get_attribute("data-night") == "1"


def page_ready(driver):
    wait("the page's first frame", lambda: int(driver.find_element(By.ID, "status").get_attribute("data-frame") or 0) > 0)
    wait("the main panel's first picture", lambda: canvas_frame(driver) > 0)
    frames = len(driver.find_elements(By.CSS_SELECTOR, "canvas[data-window]"))
    assert frames == 4, "every window of the sample cockpit is on the page (%d)" % frames


def move_to_ap1(driver):
    canvas = driver.find_element(By.CSS_SELECTOR, 'canvas[data-window="0"]')
    width = canvas.size["width"]
    height = canvas.size["height"]
    # Offsets from the element's centre, in CSS pixels (the page shows the window at 100 %).
    ActionChains(driver).move_to_element_with_offset(canvas, AP1_POINT[0] - width // 2,
                                                     AP1_POINT[1] - height // 2).perform()
    return canvas


def key_event_rows(driver, name):
    return driver.find_elements(By.CSS_SELECTOR, '#key-events li[data-name="%s"]' % name)


def keys_held(driver):
    text = driver.find_element(By.ID, "keys-held").get_attribute("data-keys") or ""
    return set(int(k) for k in text.split(",") if k)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--host", required=True)
    p.add_argument("--module", required=True)
    p.add_argument("--panel", required=True)
    p.add_argument("--standins", required=True)
    p.add_argument("--out", required=True)
    p.add_argument("--screenshot", required=True)
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)

    server, url = start_server(args, args.out)
    driver = None
    try:
        try:
            driver = start_browser(tempfile.mkdtemp(prefix="orva-chromium-"))
        except (WebDriverException, OSError) as e:
            print("SKIP: no browser can start here: %s" % str(e).strip().splitlines()[0])
            return 77
        driver.set_page_load_timeout(30)
        driver.get(url)
        page_ready(driver)

        # AP1 engages in the air only: the page's start in the air first.
        driver.find_element(By.ID, "start-air").click()
        wait("the aircraft in the air",
             lambda: driver.find_element(By.ID, "status").get_attribute("data-on-ground") == "false")

        canvas = move_to_ap1(driver)
        wait("the hand cursor over AP1", lambda: canvas.value_of_css_property("cursor") == "pointer")
        pointer = driver.find_element(By.ID, "pointer").text
        assert pointer.startswith("FCU ") and pointer.endswith("hot spot 154,52,26,21"), pointer
        assert lamp_green(driver) < 5, "AP1 is dark before the click"

        ActionChains(driver).click().perform()
        row = wait("the AP master key event in the trace view", lambda: key_event_rows(driver, AP_MASTER))
        assert "FCU" in row[0].text, row[0].text
        event_frame = int(row[0].find_element(By.CLASS_NAME, "when").text.lstrip("#"))
        # The next picture: drawn after the frame whose gauges read the engaged autopilot.
        wait("the next picture", lambda: canvas_frame(driver) >= event_frame + 1)
        assert lamp_green(driver) > 20, "AP1 lit in the next picture (%d green pixels)" % lamp_green(driver)
        played = wait("the button press sound played", lambda: driver.find_elements(
            By.CSS_SELECTOR, '#sound-events li.played[data-call="play"][data-file="Button_Press.wav"]'))
        assert played

        # A shortcut typed into the page: Ctrl+Shift+1 held, as the module's keyboard device sees it,
        # works engine 1's master switch once, from the KB gauge (the engines run: it goes off).
        body = driver.find_element(By.TAG_NAME, "body")
        ActionChains(driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).key_down("1").perform()
        wait("Ctrl, Shift and 1 down on the keyboard device", lambda: {0x1D, 0x2A, 0x02} <= keys_held(driver))
        row = wait("the engine 1 master key event in the trace view", lambda: key_event_rows(driver, MASTER1_OFF))
        assert "KB" in row[0].text, row[0].text
        ActionChains(driver).key_up("1").key_up(Keys.SHIFT).key_up(Keys.CONTROL).perform()
        wait("every key up again", lambda: not keys_held(driver))
        assert len(key_event_rows(driver, MASTER1_OFF)) == 1, "one key event for one press"
        assert body is not None

        # Night: the same windows, every element that is not lit dimmed. Screenshots of both at 75 %.
        day = brightness(driver)
        Select(driver.find_element(By.ID, "scale")).select_by_value("0.75")
        wait("the pedestal, now in sight, drawn", lambda: int(driver.find_element(
            By.CSS_SELECTOR, 'canvas[data-window="2"]').get_attribute("data-frame") or -1) > 0)
        driver.save_screenshot(args.screenshot)
        driver.find_element(By.ID, "night").click()
        # A picture asked for by day may still arrive after the switch, drawn at a later frame
        # on a busy machine: wait for one the page asked for at night.
        shown = canvas_frame(driver)
        wait("a picture at night", lambda: canvas_night(driver) and canvas_frame(driver) > shown)
        night = brightness(driver)
        assert night < 0.7 * day, "the main panel darker at night (%.1f by day, %.1f at night)" % (day, night)
        driver.save_screenshot(args.screenshot.replace(".png", "_night.png"))

        # INTEG LT at night: the panels' integral lighting comes on (lit backgrounds and keys on the
        # main panel and the pedestal), and goes off again.
        pedestal_dark = brightness(driver, 2)
        driver.find_element(By.ID, "integ-lt").click()
        wait("INTEG LT switched", lambda: driver.find_element(By.ID, "answer").text == "INTEG LT: switched")
        shown = canvas_frame(driver)
        wait("a picture with the integral lighting", lambda: canvas_frame(driver) > shown + 2)
        lit_main, lit_pedestal = brightness(driver), brightness(driver, 2)
        assert lit_main > 1.2 * night, "the main panel lit by INTEG LT (%.1f, dark %.1f)" % (lit_main, night)
        assert lit_pedestal > 1.2 * pedestal_dark, \
            "the pedestal lit by INTEG LT (%.1f, dark %.1f)" % (lit_pedestal, pedestal_dark)
        driver.save_screenshot(args.screenshot.replace(".png", "_integ_lt.png"))
        driver.find_element(By.ID, "integ-lt").click()
        shown = canvas_frame(driver)
        wait("the integral lighting off again", lambda: canvas_frame(driver) > shown + 2 and
             brightness(driver) < 0.9 * lit_main)
        driver.find_element(By.ID, "night").click()
        Select(driver.find_element(By.ID, "scale")).select_by_value("1")
        first = driver.current_window_handle

        # A second tab: the same cockpit, with the same lamp and the same trace.
        driver.switch_to.new_window("tab")
        driver.get(url)
        page_ready(driver)
        assert lamp_green(driver) > 20, "the second tab shows AP1 lit"
        assert key_event_rows(driver, AP_MASTER), "the second tab's trace view has the AP master event"
        # AP1 pressed again from the second tab: the first tab sees the lamp go out.
        move_to_ap1(driver)
        ActionChains(driver).click().perform()
        wait("AP1 out in the second tab", lambda: lamp_green(driver) < 5)
        driver.switch_to.window(first)
        wait("AP1 out in the first tab too", lambda: lamp_green(driver) < 5)
        print("live cockpit page: AP1 lit and out again in two tabs, keys reached the keyboard device, "
              "INTEG LT lit the panels at night; "
              "screenshot " + args.screenshot)
        return 0
    finally:
        if driver is not None:
            driver.quit()
        server.send_signal(signal.SIGTERM)
        try:
            status = server.wait(timeout=15)
        except subprocess.TimeoutExpired:
            server.kill()
            raise AssertionError("orva-host serve did not stop on SIGTERM")
        if status != 0:
            raise AssertionError("orva-host serve ended with %d: %s" %
                                 (status, open(os.path.join(args.out, "serve.log")).read()))


if __name__ == "__main__":
    sys.exit(main())
