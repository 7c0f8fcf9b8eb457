// The live cockpit's page: every panel window as a live picture, the mouse and the keyboard to
// the cockpit as the simulator would pass them, the controls a panel does not have, the key
// events and sounds of the trace. Plain JavaScript, no build step, nothing from elsewhere.
"use strict";

const client = "page-" + Math.random().toString(36).slice(2, 12);
const view = {
  panel: null,        // /api/panel
  windows: [],        // {info, card, canvas, ctx, visible, drawn}
  frame: 0,           // the newest frame seen
  since: 0,           // the newest trace line seen
  night: false,
  scale: 1,
  state: null,
  history: true,      // the first answer's trace lines are history: their sounds are not played
};
const $ = (id) => document.getElementById(id);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// ---- talking to the cockpit ---------------------------------------------------------------

// Clicks, releases and keys go one after the other: a release never overtakes its press.
let inputs = Promise.resolve();
function send(path, body) {
  const done = inputs.then(() => post(path, body));
  inputs = done.catch(() => {});
  return done;
}

async function post(path, body) {
  let reply;
  try {
    const r = await fetch(path, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(Object.assign({ client }, body)),
    });
    reply = { ok: r.ok, status: r.status, body: await r.json().catch(() => ({})) };
  } catch (e) {
    reply = { ok: false, status: 0, body: { error: "no answer: " + e.message } };
  }
  if (!reply.ok) answer(`${path}: ${reply.body.error || reply.status}`, true);
  return reply;
}

function answer(text, error) {
  const a = $("answer");
  a.textContent = text;
  a.className = error ? "error" : "";
}

// ---- the windows --------------------------------------------------------------------------

async function loadPanel() {
  const r = await fetch("/api/panel");
  if (!r.ok) throw new Error("no panel (" + r.status + ")");
  view.panel = await r.json();
  view.frame = 0;
  $("panel-name").textContent = view.panel.name ? `${view.panel.name} · ${view.panel.frame_rate} Hz` : "";
  const area = $("windows");
  area.replaceChildren();
  view.windows = view.panel.windows.map((info) => makeWindow(info, area));
  scaleWindows();
}

function makeWindow(info, area) {
  const card = document.createElement("article");
  card.className = "window";
  card.dataset.window = info.index;
  const head = document.createElement("header");
  const title = document.createElement("b");
  title.textContent = info.title;
  const size = document.createElement("span");
  size.className = "size";
  size.textContent = `${info.section} · ${info.width} × ${info.height}`;
  const open = document.createElement("label");
  const box = document.createElement("input");
  box.type = "checkbox";
  box.className = "open";
  open.append(box, " open");
  head.append(title, size, open);
  const canvas = document.createElement("canvas");
  canvas.width = info.width;
  canvas.height = info.height;
  canvas.dataset.window = info.index;
  card.append(head, canvas);
  area.append(card);
  const w = { info, card, canvas, box, ctx: canvas.getContext("2d"), visible: true, drawn: -1, open: true, pressed: false };
  // Until its first picture comes (it comes once the window is in sight).
  w.ctx.fillStyle = "#202020";
  w.ctx.fillRect(0, 0, canvas.width, canvas.height);
  w.ctx.fillStyle = "#8a96a3";
  w.ctx.font = "14px sans-serif";
  w.ctx.fillText("waiting for the first picture…", 12, 24);
  box.addEventListener("change", () => {
    box.blur();
    send(`/api/window/${info.index}`, { open: box.checked });
  });
  watchVisibility(w);
  mouse(w);
  return w;
}

// A window scrolled out of sight is not fetched: a page only pays for what it shows.
function watchVisibility(w) {
  if (!("IntersectionObserver" in window)) return;
  new IntersectionObserver((entries) => {
    for (const e of entries) w.visible = e.isIntersecting;
  }).observe(w.canvas);
}

function scaleWindows() {
  for (const w of view.windows) {
    w.canvas.style.width = Math.round(w.info.width * view.scale) + "px";
    w.canvas.style.height = Math.round(w.info.height * view.scale) + "px";
  }
}

async function drawPictures(frame) {
  await Promise.all(view.windows.map(async (w) => {
    if (!w.visible || (!w.open && w.drawn >= 0)) return;
    // The switch may change while this picture is on its way: the canvas says what it shows.
    const night = view.night;
    const r = await fetch(`/api/window/${w.info.index}.png?night=${night ? 1 : 0}&frame=${frame}`);
    if (!r.ok) return;
    const picture = await createImageBitmap(await r.blob());
    if (w.canvas.width !== picture.width || w.canvas.height !== picture.height) {
      w.canvas.width = picture.width;
      w.canvas.height = picture.height;
    }
    w.ctx.drawImage(picture, 0, 0);
    picture.close();
    w.drawn = Number(r.headers.get("X-Frame"));
    w.canvas.dataset.frame = w.drawn;
    w.canvas.dataset.night = night ? 1 : 0;
  }));
}

// ---- the mouse ----------------------------------------------------------------------------

// Cursor shapes of the panel interface: 1 up, 2 down, 3 left, 4 right, 5 hand, 6 crosshair.
function arrow(angle, fallback) {
  const svg = `<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><g transform="rotate(${angle} 12 12)">` +
    `<path d="M12 2 L21 12 L15 12 L15 22 L9 22 L9 12 L3 12 Z" fill="white" stroke="black" stroke-width="1.5"/></g></svg>`;
  return `url("data:image/svg+xml,${encodeURIComponent(svg)}") 12 12, ${fallback}`;
}
const CURSORS = {
  1: arrow(0, "n-resize"), 2: arrow(180, "s-resize"), 3: arrow(270, "w-resize"), 4: arrow(90, "e-resize"),
  5: "pointer", 6: "crosshair",
};
const BUTTONS = ["left", "middle", "right"];

function windowPoint(w, e) {
  const r = w.canvas.getBoundingClientRect();
  return {
    x: Math.floor((e.clientX - r.left) * w.canvas.width / r.width),
    y: Math.floor((e.clientY - r.top) * w.canvas.height / r.height),
  };
}

// The gauge and hot spot under a window point, found as the host finds them: the gauge listed
// last is on top; the first hot spot whose box holds the point is the one.
function hotSpotAt(info, x, y) {
  for (let k = info.gauges.length - 1; k >= 0; --k) {
    const g = info.gauges[k];
    if (x < g.x || y < g.y || x >= g.x + g.width || y >= g.y + g.height) continue;
    const gx = g.width > 0 ? Math.floor((x - g.x) * g.bitmap_width / g.width) : 0;
    const gy = g.height > 0 ? Math.floor((y - g.y) * g.bitmap_height / g.height) : 0;
    const spot = g.hot_spots.find(([bx, by, bw, bh]) => gx >= bx && gy >= by && gx < bx + bw && gy < by + bh);
    return { gauge: g, spot, gx, gy };
  }
  return null;
}

function mouse(w) {
  const c = w.canvas;
  c.addEventListener("contextmenu", (e) => e.preventDefault());
  c.addEventListener("auxclick", (e) => e.preventDefault());
  c.addEventListener("pointermove", (e) => {
    const p = windowPoint(w, e);
    const hit = hotSpotAt(w.info, p.x, p.y);
    c.style.cursor = hit && hit.spot ? (CURSORS[hit.spot[4]] || "default") : "default";
    $("pointer").textContent = hit
      ? `${hit.gauge.name} ${hit.gx},${hit.gy}` + (hit.spot ? ` · hot spot ${hit.spot.slice(0, 4).join(",")}` : "")
      : `${w.info.title} ${p.x},${p.y}`;
  });
  c.addEventListener("pointerdown", (e) => {
    const button = BUTTONS[e.button];
    if (!button) return;
    e.preventDefault();
    c.setPointerCapture(e.pointerId);
    unlockAudio();
    const p = windowPoint(w, e);
    w.pressed = true;
    send("/api/click", { window: w.info.index, x: p.x, y: p.y, button, hold: true }).then((r) => {
      if (r.ok) answer(`${button} click on ${r.body.gauge} ${r.body.x},${r.body.y}: ` + (r.body.handled ? "taken" : "no hot spot took it"));
    });
  });
  const up = () => {
    if (!w.pressed) return;
    w.pressed = false;
    send("/api/release", {});
  };
  c.addEventListener("pointerup", up);
  c.addEventListener("pointercancel", up);
  c.addEventListener("lostpointercapture", up);
}

// ---- the keyboard -------------------------------------------------------------------------

// Keys by their place on the keyboard (KeyboardEvent.code) to the keyboard device's scan codes.
const SCAN = {
  Escape: 0x01, Digit1: 0x02, Digit2: 0x03, Digit3: 0x04, Digit4: 0x05, Digit5: 0x06, Digit6: 0x07, Digit7: 0x08,
  Digit8: 0x09, Digit9: 0x0A, Digit0: 0x0B, Minus: 0x0C, Equal: 0x0D, Backspace: 0x0E, Tab: 0x0F,
  KeyQ: 0x10, KeyW: 0x11, KeyE: 0x12, KeyR: 0x13, KeyT: 0x14, KeyY: 0x15, KeyU: 0x16, KeyI: 0x17, KeyO: 0x18,
  KeyP: 0x19, BracketLeft: 0x1A, BracketRight: 0x1B, Enter: 0x1C, ControlLeft: 0x1D, KeyA: 0x1E, KeyS: 0x1F,
  KeyD: 0x20, KeyF: 0x21, KeyG: 0x22, KeyH: 0x23, KeyJ: 0x24, KeyK: 0x25, KeyL: 0x26, Semicolon: 0x27,
  Quote: 0x28, Backquote: 0x29, ShiftLeft: 0x2A, Backslash: 0x2B, KeyZ: 0x2C, KeyX: 0x2D, KeyC: 0x2E,
  KeyV: 0x2F, KeyB: 0x30, KeyN: 0x31, KeyM: 0x32, Comma: 0x33, Period: 0x34, Slash: 0x35, ShiftRight: 0x36,
  NumpadMultiply: 0x37, AltLeft: 0x38, Space: 0x39, CapsLock: 0x3A, F1: 0x3B, F2: 0x3C, F3: 0x3D, F4: 0x3E,
  F5: 0x3F, F6: 0x40, F7: 0x41, F8: 0x42, F9: 0x43, F10: 0x44, NumLock: 0x45, ScrollLock: 0x46, Numpad7: 0x47,
  Numpad8: 0x48, Numpad9: 0x49, NumpadSubtract: 0x4A, Numpad4: 0x4B, Numpad5: 0x4C, Numpad6: 0x4D,
  NumpadAdd: 0x4E, Numpad1: 0x4F, Numpad2: 0x50, Numpad3: 0x51, Numpad0: 0x52, NumpadDecimal: 0x53,
  IntlBackslash: 0x56, F11: 0x57, F12: 0x58, NumpadEnter: 0x9C, ControlRight: 0x9D, NumpadDivide: 0xB5,
  PrintScreen: 0xB7, AltRight: 0xB8, Pause: 0xC5, Home: 0xC7, ArrowUp: 0xC8, PageUp: 0xC9, ArrowLeft: 0xCB,
  ArrowRight: 0xCD, End: 0xCF, ArrowDown: 0xD0, PageDown: 0xD1, Insert: 0xD2, Delete: 0xD3, MetaLeft: 0xDB,
  MetaRight: 0xDC, ContextMenu: 0xDD,
};
const held = new Set();

function keyboard() {
  const ours = (e) => {
    const t = e.target;
    if (t && (t.tagName === "SELECT" || (t.tagName === "INPUT" && t.type === "range"))) return undefined;
    return SCAN[e.code];
  };
  window.addEventListener("keydown", (e) => {
    const scan = ours(e);
    if (scan === undefined) return;
    e.preventDefault();
    unlockAudio();
    if (e.repeat || held.has(scan)) return;
    held.add(scan);
    send("/api/key", { scan, down: true });
  });
  window.addEventListener("keyup", (e) => {
    const scan = ours(e);
    if (scan === undefined || !held.has(scan)) return;
    e.preventDefault();
    held.delete(scan);
    send("/api/key", { scan, down: false });
  });
  // Keys released while the page had no focus would stay down in the cockpit.
  const letGo = () => {
    held.clear();
    send("/api/keys/release", {});
    for (const w of view.windows) if (w.pressed) { w.pressed = false; send("/api/release", {}); }
  };
  window.addEventListener("blur", letGo);
  window.addEventListener("pagehide", letGo);
}

// ---- sounds -------------------------------------------------------------------------------

let audio = null;
const decoded = new Map();   // file name (lower case) -> Promise of an AudioBuffer
const volumes = new Map();   // file name -> the volume the module set

function unlockAudio() {
  try {
    if (!audio) audio = new AudioContext();
    if (audio.state === "suspended") audio.resume();
  } catch (e) {
    audio = null;
  }
}

// The library's volume is an attenuation in hundredths of a decibel (0 full, -10000 silent).
function gain(name) {
  const v = volumes.get(name);
  if (v === undefined || v >= 0) return 1;
  return Math.max(0, Math.min(1, Math.pow(10, v / 2000)));
}

async function play(file, row) {
  const name = String(file).split(/[\\/]/).pop().toLowerCase();
  unlockAudio();
  if (!audio) return;
  if (!decoded.has(name)) {
    decoded.set(name, fetch("/sound/" + encodeURIComponent(name))
      .then((r) => (r.ok ? r.arrayBuffer() : Promise.reject(new Error("not served"))))
      .then((bytes) => audio.decodeAudioData(bytes)));
  }
  try {
    const buffer = await decoded.get(name);
    const source = audio.createBufferSource();
    source.buffer = buffer;
    const level = audio.createGain();
    level.gain.value = gain(name);
    source.connect(level).connect(audio.destination);
    source.start();
    row.classList.add("played");
  } catch (e) {
    decoded.delete(name);
    row.classList.add("failed");
    row.title = "not played: " + e.message;
  }
}

// ---- the trace ----------------------------------------------------------------------------

function row(list, text, when, data) {
  const li = document.createElement("li");
  li.textContent = text;
  const w = document.createElement("span");
  w.className = "when";
  w.textContent = when;
  li.append(w);
  Object.assign(li.dataset, data || {});
  list.prepend(li);
  while (list.children.length > 60) list.lastChild.remove();
  return li;
}

function traceLine(line, history) {
  const when = line.frame !== undefined ? `#${line.frame}` : "";
  switch (line.type) {
    case "key":
      row($("key-events"), `${line.name || ""} ${line.id}${line.value ? " = " + line.value : ""} ` +
        `${line.gauge || "(simulator)"}` + (line.hot_spot ? " hot spot" : ""), when,
        { id: line.id, name: line.name || "", gauge: line.gauge || "" });
      break;
    case "sound": {
      const name = String(line.file || "").split(/[\\/]/).pop();
      if (line.call === "volume") volumes.set(name.toLowerCase(), line.volume);
      const li = row($("sound-events"), `${line.call} ${name}${line.call === "volume" ? " " + line.volume : ""}`, when,
        { call: line.call, file: name });
      if (line.result === 0) li.classList.add("failed");
      if (line.call === "play" && line.result && !history) play(name, li);
      break;
    }
    default: {
      const fields = Object.entries(line).filter(([k]) => k !== "type" && k !== "frame")
        .map(([k, v]) => `${k}=${typeof v === "string" ? v : JSON.stringify(v)}`).join(" ");
      row($("other-events"), `${line.type} ${fields}`, when, { type: line.type });
    }
  }
}

// ---- the state and the controls -----------------------------------------------------------

function showState(s, running, failure) {
  view.state = s;
  const status = $("status");
  if (!running) {
    status.textContent = "the cockpit has stopped" + (failure ? ": " + failure : "");
    status.className = "warn";
    return;
  }
  const alt = Math.round(s.altitude), ias = Math.round(s.ias);
  status.textContent = `frame ${s.frame} · ${s.time.toFixed(1)} s · ${s.fps.toFixed(1)} fps · ` +
    (s.on_ground ? "on ground" : "airborne") + ` · IAS ${ias} kt · ALT ${alt} ft` + (s.paused ? " · PAUSED" : "");
  status.className = s.paused ? "warn" : "";
  status.dataset.frame = s.frame;
  status.dataset.onGround = s.on_ground;
  $("pause").textContent = s.paused ? "Resume" : "Pause";
  $("pause").classList.toggle("on", s.paused);
  $("keys-held").textContent = s.keys.length ? s.keys.map((k) => "0x" + k.toString(16).padStart(2, "0")).join(" ") : "none";
  $("keys-held").dataset.keys = s.keys.join(",");
  s.windows.forEach((open, i) => {
    const w = view.windows[i];
    if (!w) return;
    w.open = open;
    w.box.checked = open;
    w.card.classList.toggle("closed", !open);
  });
  for (const [name, on] of Object.entries(s.faults)) {
    const box = document.getElementById("fault-" + name);
    if (box && document.activeElement !== box) box.checked = on;
  }
  if (!throttleMoving) {
    $("throttle").value = Math.round(s.throttle * 100);
    $("throttle-value").textContent = s.throttle.toFixed(2);
  }
}

let throttleMoving = false;
function controls() {
  const tap = (id, fn) => $(id).addEventListener("click", (e) => {
    e.currentTarget.blur();
    unlockAudio();
    fn();
  });
  $("night").addEventListener("change", (e) => {
    view.night = e.target.checked;
    e.target.blur();
  });
  // The INTEG LT switch sits on the ECAM control panel (Page Keys) at 22,25 (21 x 21).
  tap("integ-lt", async () => {
    const r = await send("/api/click", { gauge: "Page Keys", x: 32, y: 35, button: "left" });
    if (r.ok) answer("INTEG LT: " + (r.body.handled ? "switched" : "the switch did not take the click"));
  });
  tap("pause", () => send("/api/pause", { paused: !(view.state && view.state.paused) }));
  tap("start-runway", () => send("/api/start", { at: "runway" }).then((r) => r.ok && answer("on the runway")));
  tap("start-air", () => send("/api/start", { at: "air" }).then((r) => r.ok && answer("in the air, ten miles out")));
  const lever = $("throttle");
  let last = 0;
  const move = (force) => {
    const v = Number(lever.value) / 100;
    $("throttle-value").textContent = v.toFixed(2);
    const now = Date.now();
    if (!force && now - last < 100) return;
    last = now;
    send("/api/throttle", { lever: v });
  };
  lever.addEventListener("input", () => { throttleMoving = true; move(false); });
  lever.addEventListener("change", () => { move(true); throttleMoving = false; });
  const faults = $("faults");
  for (const name of ["no_fsuipc", "no_sound_files", "no_sound_library", "no_database", "no_settings_file",
                      "no_directinput"]) {
    const label = document.createElement("label");
    const box = document.createElement("input");
    box.type = "checkbox";
    box.id = "fault-" + name;
    label.title = name === "no_fsuipc" ? "FSUIPC off, at once" : "restarts the cockpit without the part";
    label.append(box, " " + name.replace(/^no_/, "no ").replace(/_/g, " "));
    box.addEventListener("change", () => {
      box.blur();
      answer(name === "no_fsuipc" ? "FSUIPC " + (box.checked ? "off" : "on") : "restarting the cockpit…");
      send("/api/fault", { name, on: box.checked });
    });
    faults.append(label);
  }
  $("scale").addEventListener("change", (e) => {
    view.scale = Number(e.target.value);
    scaleWindows();
    e.target.blur();
  });
}

async function sounds() {
  try {
    const r = await fetch("/api/sounds");
    const names = await r.json();
    $("sound-files").textContent = `(${names.length} file${names.length === 1 ? "" : "s"} in the Sound folder)`;
  } catch (e) { /* shown when the next answer comes */ }
}

// One frame after the other, as fast as this page takes them: the state once a new frame has
// run, then the picture of every window in sight.
async function run() {
  for (;;) {
    try {
      if (!view.panel) {
        await loadPanel();
        sounds();
      }
      const r = await fetch(`/api/state?after=${view.frame}&since=${view.since}&client=${client}`);
      const j = await r.json();
      if (!r.ok) throw new Error(j.error || r.status);
      if (j.state.generation !== view.panel.generation) {
        view.panel = null;  // the cockpit started again: lay the windows out anew
        view.since = 0;
        view.history = true;
        continue;
      }
      for (const e of j.events) traceLine(e.line, view.history);
      view.history = false;
      view.since = j.next;
      showState(j.state, j.running, j.failure);
      if (!j.running) {
        await sleep(1000);
        continue;
      }
      await drawPictures(j.state.frame);
      view.frame = j.state.frame;
    } catch (e) {
      $("status").textContent = "no answer from the cockpit: " + e.message;
      $("status").className = "warn";
      await sleep(500);
    }
  }
}

controls();
keyboard();
run();
