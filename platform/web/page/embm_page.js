// The page around the program: its canvas, dialogs, full screen, pointer
// lock, frame pacing, screenshot downloads, a person's own picture and the
// buttons for touch screens. The program (embm.js) calls these through
// window.embmPage; nothing here draws.
"use strict";

(function () {
  var params = new URLSearchParams(location.search);
  var stage = document.getElementById("stage");
  var statusLine = document.getElementById("status");
  var canvas = null;
  var frames = 0;
  var nextShot = 0;
  var decoder = new TextDecoder("windows-1250");
  var filling = params.get("fill") === "1";

  function setStatus(text, stopped) {
    statusLine.textContent = text;
    statusLine.classList.toggle("stopped", !!stopped);
    // A line of another length may take another height: the picture makes
    // room (the program hears of a new size as of any other).
    if (fitting) window.dispatchEvent(new Event("resize"));
  }

  // A line beside the program's own message: what went wrong in plain words,
  // with an address that works.
  var adviceLine = document.getElementById("advice");
  var advised = false;
  function setAdvice(text, address) {
    adviceLine.textContent = "";
    var at = text.lastIndexOf(address);
    adviceLine.appendChild(document.createTextNode(at < 0 ? text : text.slice(0, at)));
    if (at >= 0) {
      var link = document.createElement("a");
      link.href = address;
      link.textContent = address;
      adviceLine.appendChild(link);
    }
    adviceLine.hidden = false;
    advised = true;
  }

  // Screenshots are files the program writes into its working folder under
  // the first free name, screen000.bmp, screen001.bmp, ... Each goes to the
  // browser's downloads and then out of the program's memory: the downloads
  // folder is where the pictures are kept, so the page numbers them there as
  // the desktop numbers them in its folder (screen000, screen001, ... in the
  // order taken, the last name 998 used again), while the program finds its
  // names free again.
  function collectScreenshots() {
    var FS = Module.FS;
    if (!FS) return;
    for (var i = 0; i <= 998; ++i) {
      var file = "/screen" + String(i).padStart(3, "0") + ".bmp";
      if (!FS.analyzePath(file).exists) return;
      download("screen" + String(nextShot).padStart(3, "0") + ".bmp", FS.readFile(file));
      FS.unlink(file);
      if (nextShot < 998) ++nextShot;
    }
  }

  // Some browsers (Firefox) open their Downloads panel on every download,
  // and it takes the keyboard from the page: the demo's keys reach nothing
  // and C cannot take the pointer lock until the page has the focus again.
  // No page can take it back; the status line says what gives it back.
  var lastDownload = -Infinity;
  window.addEventListener("blur", function () {
    if (seen.stopped !== null || frames === 0 || performance.now() - lastDownload > 3000) return;
    setStatus(window.embmPage.texts.keysTaken);
  });
  window.addEventListener("focus", function () {
    var texts = window.embmPage.texts;  // none until the start-up has chosen them
    if (texts && seen.stopped === null && statusLine.textContent === texts.keysTaken) setStatus(texts.running);
  });

  function download(name, bytes) {
    lastDownload = performance.now();
    var url = URL.createObjectURL(new Blob([bytes], { type: "image/bmp" }));
    var link = document.createElement("a");
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  // A dialog needs the mouse: the pointer lock goes (a click on the picture
  // takes it again while the program keeps its cursor hidden).
  function showDialog(box) {
    if (document.pointerLockElement) document.exitPointerLock();
    box.returnValue = "";
    box.showModal();
  }

  // A dialog on the page: `answers` are [label, value] pairs in order;
  // resolves with the value chosen (Escape: `escape`).
  function ask(caption, iconClass, text, answers, escape) {
    var box = document.getElementById("message");
    var heading = document.getElementById("message-caption");
    heading.textContent = caption;
    heading.className = iconClass;
    document.getElementById("message-text").textContent = text;
    // The program's plain line for this box, if it wrote one: under the text.
    var plainLine = document.getElementById("message-plain");
    plainLine.textContent = pendingPlain || "";
    plainLine.hidden = !pendingPlain;
    pendingPlain = null;
    var buttons = document.getElementById("message-buttons");
    buttons.textContent = "";
    answers.forEach(function (a) {
      var b = document.createElement("button");
      b.textContent = a[0];
      b.value = String(a[1]);
      buttons.appendChild(b);
    });
    console.info("embm dialog: " + caption + ": " + text);
    return new Promise(function (resolve) {
      box.addEventListener("close", function closed() {
        box.removeEventListener("close", closed);
        var value = parseInt(box.returnValue, 10);
        resolve(value || escape);
        if (canvas) canvas.focus();
      });
      showDialog(box);
      buttons.firstChild.focus();
    });
  }

  // The program's message box: `buttons` are [label, Win32 answer] pairs
  // (IDOK 1, IDCANCEL 2, IDYES 6, IDNO 7) in order; resolves with the answer
  // chosen. Escape answers Cancel where there is one, else No, else OK.
  var ICON_CLASSES = ["information", "stop", "exclamation", "question"];
  // The program writes the plain line of a box just before the box.
  var pendingPlain = null;
  function explain(line) { pendingPlain = line; }
  function dialog(text, caption, icon, buttonList) {
    var answers = buttonList && buttonList.length ? buttonList : [["OK", 1]];
    var values = answers.map(function (a) { return a[1]; });
    var escape = values.indexOf(2) >= 0 ? 2 : values.indexOf(7) >= 0 ? 7 : 1;
    seen.dialogs.push({ text: text, caption: caption, icon: ICON_CLASSES[icon],
                        buttons: answers.map(function (a) { return a[0]; }), plain: pendingPlain });
    if (window.embmPage.adviseOnDialog) window.embmPage.adviseOnDialog(text);
    return ask(caption, ICON_CLASSES[icon] || "information", text, answers, escape);
  }

  // A question of the page's own; resolves with the index of the label
  // chosen (Escape: the last).
  function choose(caption, text, labels) {
    var answers = labels.map(function (label, i) { return [label, i + 1]; });
    return ask(caption, "question", text, answers, labels.length).then(function (value) { return value - 1; });
  }

  // A person's own pictures: the page writes the files into the program's
  // files and hands their paths to the program as one drop; the program
  // asks what they are for and reads them. Each file gets a folder of its
  // own, so that a later file of the same name leaves a picture in use alone.
  var uploads = 0;
  var handledUploads = {}, keptUploads = {};
  function ownPictures(files) {
    files = Array.prototype.slice.call(files || []);
    if (!files.length || !Module.FS || !Module.ccall || seen.stopped !== null) return;
    Promise.all(files.map(function (file) { return file.arrayBuffer(); })).then(function (contents) {
      var FS = Module.FS;
      if (!FS.analyzePath("/upload").exists) FS.mkdir("/upload");
      var paths = files.map(function (file, i) {
        var folder = "/upload/" + (++uploads);
        FS.mkdir(folder);
        // The program picks its reader by the name's extension and shows
        // the name; the memory file system takes it as it is.
        var path = folder + "/" + file.name.replace(/[\/\\\n]/g, "_");
        FS.writeFile(path, new Uint8Array(contents[i]));
        return path;
      });
      // One drop of all the files (six named as the faces are the surroundings).
      if (!Module.ccall("embmDropFile", "number", ["string"], [paths.join("\n")]))
        paths.forEach(function (path) { FS.unlink(path); });
    }).catch(function (e) { console.error("embm: the picture could not be handed over: " + e); });
  }
  // What the page found, as `embm --info` prints it on the desktop: the
  // program's own report of its context and settings, and the browser.
  // The program answers at once, through infoReady.
  var infoAnswer = null;
  function infoReady(text) { if (infoAnswer) infoAnswer(text); }
  function infoText() {
    var running = typeof Module !== "undefined" && Module._embmInfoReport && seen.frames > 0 && seen.stopped === null;
    var report = "The demo is not running.\n";
    if (running) {
      infoAnswer = function (text) { report = text; };
      Module._embmInfoReport();
      infoAnswer = null;
    }
    return Promise.resolve(report + "browser: " + navigator.userAgent + "\npage: " + location.href + "\n");
  }
  document.getElementById("info-button").addEventListener("click", function () {
    var box = document.getElementById("info");
    var shown = document.getElementById("info-text");
    shown.textContent = "";
    infoText().then(function (text) {
      shown.textContent = text;
      console.info("embm info shown");
    }).catch(function (e) { shown.textContent = "The report could not be made: " + e; });
    box.addEventListener("close", function closed() {
      box.removeEventListener("close", closed);
      if (canvas) canvas.focus();
    });
    showDialog(box);
  });
  document.getElementById("picture-file").addEventListener("change", function (e) {
    ownPictures(e.target.files);
    e.target.value = "";
  });
  document.addEventListener("dragover", function (e) {
    e.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", function () { document.body.classList.remove("dropping"); });
  document.addEventListener("drop", function (e) {
    e.preventDefault();
    document.body.classList.remove("dropping");
    if (e.dataTransfer && e.dataTransfer.files.length) ownPictures(e.dataTransfer.files);
  });

  // Program cursor pixels per CSS pixel of the mouse or a finger. A fitted
  // canvas's cursor moves in CSS pixels, as a program's cursor moves in the
  // desktop's logical pixels on a scaled display: the mouse and a finger
  // turn the view as far per CSS pixel on every screen, whatever its device
  // pixels. A canvas shown larger or smaller than its buffer (a full-screen
  // mode's) moves it in buffer pixels, as a display in that mode would.
  function canvasScale() {
    if (!canvas || !canvas.clientWidth || canvasFits) return 1;
    return canvas.width / canvas.clientWidth;
  }

  // The picture's place on the page. An address with a width or a height
  // keeps a canvas of that many CSS pixels (the other from the settings
  // file), its drawing buffer as large, the lines below it; a value no window
  // can have reaches the program, which says so. Otherwise the picture fits the browser's viewport (4:3,
  // or all of it with ?fill=1), the status line, the own-picture line and
  // the touch buttons beside it or below it, whichever leaves the larger
  // picture, and the drawing buffer has a pixel for every device pixel.
  var given = {};  // setting names are not case-sensitive
  params.forEach(function (value, name) { given[name.toLowerCase()] = true; });
  var fitting = filling || !(given.width || given.height);
  if (filling) document.body.classList.add("fill");
  var PAD = 8, GAP = 8;           // main's padding, the gap between picture and panel (embm.css)
  var SIDE_PANEL_MIN = 200;       // CSS pixels: the narrowest panel beside the picture
  // Device pixels per CSS pixel at most. At a phone's 3 the 374 x 281 CSS
  // pixels of a 390 x 844 phone's picture get a 1122 x 843 buffer; rarer
  // ratios above it (3.5, 4) would add up to 78% more pixels per frame for
  // detail nobody sees at a phone's distance. A desktop or tablet at 2 keeps
  // its full ratio.
  var MAX_RATIO = 3;
  var panel = document.getElementById("panel");
  var fitted = null;       // the picture's CSS size [w, h] from the last layout
  var canvasFits = false;  // the canvas follows the layout (not a full-screen mode's)
  var told = null;         // the buffer size the program last heard of

  function pixelRatio() { return Math.min(window.devicePixelRatio || 1, MAX_RATIO); }

  function pictureIn(w, h) {
    w = Math.floor(w);
    h = Math.floor(h);
    if (w < 1 || h < 1) return null;
    if (filling) return [w, h];
    var width = Math.min(w, Math.floor(h * 4 / 3));
    return [width, Math.round(width * 3 / 4)];
  }

  // Lays the page out for the viewport; the picture's CSS size.
  function layout() {
    var body = document.body;
    body.classList.add("fit");
    var vw = document.documentElement.clientWidth, vh = document.documentElement.clientHeight;
    body.classList.remove("side");
    panel.style.width = (vw - 2 * PAD) + "px";
    var below = pictureIn(vw - 2 * PAD, vh - 2 * PAD - GAP - panel.offsetHeight);
    body.classList.add("side");
    var beside = pictureIn(vw - 2 * PAD - GAP - SIDE_PANEL_MIN, vh - 2 * PAD);
    if (beside) {
      panel.style.width = (vw - 2 * PAD - GAP - beside[0]) + "px";
      if (panel.offsetHeight > vh - 2 * PAD) beside = null;
    }
    var side = !!beside && (!below || beside[0] * beside[1] > below[0] * below[1]);
    body.classList.toggle("side", side);
    if (!side) panel.style.width = (vw - 2 * PAD) + "px";
    var size = (side ? beside : below) || [1, 1];
    stage.style.width = size[0] + "px";
    stage.style.height = size[1] + "px";
    return size;
  }

  function relayout() {
    if (!fitting) return;
    fitted = layout();
    if (canvas && canvasFits) {
      var ratio = pixelRatio();
      var w = Math.max(1, Math.round(fitted[0] * ratio)), h = Math.max(1, Math.round(fitted[1] * ratio));
      if (canvas.width !== w) canvas.width = w;
      if (canvas.height !== h) canvas.height = h;
    }
  }
  window.addEventListener("resize", relayout);
  // A window taken to a screen of another pixel ratio (or zoomed) needs a
  // new buffer; not every browser says so with a resize.
  function watchPixelRatio() {
    if (!window.matchMedia) return;
    var query = window.matchMedia("(resolution: " + (window.devicePixelRatio || 1) + "dppx)");
    if (!query.addEventListener) return;
    query.addEventListener("change", function () {
      window.dispatchEvent(new Event("resize"));
      watchPixelRatio();
    }, { once: true });
  }
  watchPixelRatio();

  // The drawing buffer's new size after the viewport changed; null when the
  // program has already heard of it.
  function fitCanvas() {
    if (!canvas || !fitting) return null;
    relayout();
    if (told && told[0] === canvas.width && told[1] === canvas.height) return null;
    told = [canvas.width, canvas.height];
    return told;
  }

  // The settings the address gives, as a query; in the fitted page the
  // window's size is the picture's CSS size.
  function settingsQuery() {
    var query = location.search || "";
    if (!fitting) return query;
    relayout();
    return (query ? query + "&" : "?") + "width=" + fitted[0] + "&height=" + fitted[1];
  }

  // What the page has seen, for a person's console and for the tests.
  // firstFrame: performance.now() at the first frame shown; frameTimes: the
  // times of the last frames, for the benchmark.
  var seen = window.embmSeen = { frames: 0, dialogs: [], stopped: null, firstFrame: null, frameTimes: [],
                                 contextLosses: 0, failure: null, advice: null, progress: [] };

  window.embmPage = {
    setStatus: setStatus,
    setAdvice: setAdvice,
    // The page's own texts in the chosen language (embm_start.js).
    texts: null,
    // A lost context's canvas shows the browser's placeholder: the stage's
    // black instead, until the program draws again.
    contextLost: function () {
      seen.contextLosses++;
      stage.classList.add("lost");
      setStatus(window.embmPage.texts.contextLost, true);
    },
    contextRestored: function () {
      stage.classList.remove("lost");
      setStatus(window.embmPage.texts.running);
    },
    cp1250: function (heap, ptr) {
      var end = ptr;
      while (heap[end]) ++end;
      return decoder.decode(heap.subarray(ptr, end));
    },
    makeCanvas: function (width, height, fullscreen) {
      canvas = document.createElement("canvas");
      canvas.id = "embm-canvas";
      canvas.tabIndex = 0;
      canvas.width = width;
      canvas.height = height;
      canvas.hidden = true;
      canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
      stage.appendChild(canvas);
      Module.canvas = canvas;
      // A full-screen mode's buffer keeps the mode's size, as a display's.
      canvasFits = fitting && !fullscreen;
      relayout();
      told = [canvas.width, canvas.height];
    },
    removeCanvas: function () {
      if (canvas) canvas.remove();
      canvas = null;
    },
    showCanvas: function (show) { if (canvas) canvas.hidden = !show; },
    focusCanvas: function () { if (canvas) canvas.focus(); },
    canvas: function () { return canvas; },
    setTitle: function (title) { document.title = title; },
    canvasScale: canvasScale,
    pixelDensity: function () { return canvas && canvasFits ? pixelRatio() : 1; },
    fitCanvas: fitCanvas,
    settingsQuery: settingsQuery,
    dialog: dialog,
    explain: explain,
    infoReady: infoReady,
    holdsEscape: function () { return !!(document.pointerLockElement || document.fullscreenElement); },
    enterFullscreen: function () {
      if (!stage.requestFullscreen) return Promise.resolve(false);
      return stage.requestFullscreen({ navigationUI: "hide" }).then(
        function () { return true; }, function () { return false; });
    },
    leaveFullscreen: function () {
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
    },
    pointerLock: function (locked) {
      if (!canvas) return;
      if (locked && document.pointerLockElement !== canvas) {
        try {
          var asked = canvas.requestPointerLock();
          if (asked && asked.catch) asked.catch(function () {});
        } catch (e) { /* the browser wants a click first; the next one asks again */ }
      } else if (!locked && document.pointerLockElement) {
        document.exitPointerLock();
      }
    },
    // A dropped picture is being made into a new Scene: the status line
    // says so until the new Scene's frames come.
    busy: function (on) {
      var texts = window.embmPage.texts;
      if (!texts || seen.stopped !== null) return;
      if (on) seen.busyNotices = (seen.busyNotices || 0) + 1;
      setStatus(on ? texts.busy : texts.running);
      statusLine.classList.toggle("busy", !!on);
    },
    // The page's copies of dropped files: the program names each one it has
    // handled (DragFinish), then, after each change of its pictures, those it
    // still uses; the others are freed.
    uploadHandled: function (path) { handledUploads[path] = true; },
    keepUpload: function (path) { keptUploads[path] = true; },
    freeUploads: function () {
      var FS = Module.FS;
      Object.keys(handledUploads).forEach(function (path) {
        if (keptUploads[path]) return;
        delete handledUploads[path];
        try {
          FS.unlink(path);
          FS.rmdir(path.slice(0, path.lastIndexOf("/")));
        } catch (e) { /* already gone */ }
      });
      keptUploads = {};
    },
    nextFrame: function () {
      collectScreenshots();
      seen.frames = ++frames;
      var now = performance.now();
      seen.frameTimes.push(now);
      if (seen.frameTimes.length > 600) seen.frameTimes.splice(0, 300);
      if (frames === 1) {
        seen.firstFrame = now;
        setStatus(window.embmPage.texts.running);
      }
      return new Promise(function (resolve) { requestAnimationFrame(function () { resolve(); }); });
    },
    stopped: function (status) {
      collectScreenshots();
      seen.stopped = status;
      var texts = window.embmPage.texts;
      // Reloading the same address fails the same way: the advice says
      // which one works instead.
      if (!advised) setStatus(status === 0 ? texts.ended : texts.stopped(status), true);
      else setStatus(texts.stoppedBy(status), true);
    },
  };

  // Touch screens have no keyboard: a tap is space, a drag turns, a pinch is
  // the wheel, and buttons give every other key: each is down while pressed
  // (H shows the help while held), Shift stays down until tapped again (to
  // move slowly while dragging), Esc asks before it ends the demo. Shown on
  // touch screens, or with ?touch=1 in the address.
  var TOUCH_KEYS = [["\u2190", 0x08, "previous phase (backspace)"], ["\u2192", 0x20, "next phase (space)"],
                    ["H", 0x48, "help (held)"], ["M", 0x4D, "bumpier"], ["N", 0x4E, "flatter"],
                    ["G", 0x47, "sphere map"], ["C", 0x43, "mouse mode"], ["V", 0x56, "camera type"],
                    ["R", 0x52, "reset camera"], ["Shift", 0x10, "slow (stays on until tapped again)", "toggle"],
                    ["F1", 0x70, "full screen"], ["F11", 0x7A, "sphere-map picture"], ["F12", 0x7B, "screenshot"],
                    ["Esc", 0x1B, "end the demo", "ask"]];
  function pressKey(vk, down) {
    if (Module._embmPressKey) Module._embmPressKey(vk, down ? 1 : 0);
  }
  function makeTouchKeys() {
    var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    if (!coarse && params.get("touch") !== "1") return;
    var row = document.getElementById("touch-keys");
    TOUCH_KEYS.forEach(function (k) {
      var b = document.createElement("button");
      b.textContent = k[0];
      b.title = k[2];
      b.dataset.key = String(k[1]);
      if (k[3] === "toggle") {
        b.setAttribute("aria-pressed", "false");
        b.addEventListener("pointerdown", function (e) {
          e.preventDefault();
          var down = b.getAttribute("aria-pressed") !== "true";
          b.setAttribute("aria-pressed", String(down));
          pressKey(k[1], down);
        });
      } else if (k[3] === "ask") {
        b.addEventListener("click", function (e) {
          e.preventDefault();
          if (seen.stopped !== null) return;
          choose("End the demo", "End the demo now? Reloading the page starts it again.",
                 ["End the demo", "Go on"]).then(function (choice) {
            if (choice !== 0) return;
            pressKey(k[1], true);
            pressKey(k[1], false);
          });
        });
      } else {
        var press = function (down) {
          return function (e) {
            e.preventDefault();
            pressKey(k[1], down);
          };
        };
        b.addEventListener("pointerdown", press(true));
        b.addEventListener("pointerup", press(false));
        b.addEventListener("pointercancel", press(false));
        b.addEventListener("pointerleave", press(false));
      }
      row.appendChild(b);
    });
    row.hidden = false;
  }
  makeTouchKeys();
  relayout();

  // Kept for offline use (a phone's home screen) by the service worker,
  // where the browser has them and the page came over http(s).
  if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("embm_worker.js").catch(function (e) {
        console.warn("embm: the page cannot be kept for offline use: " + e);
      });
    });
  }

  // The program's module; embm_start.js adds the start-up's hooks and
  // loads it.
  window.Module = {
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
  };
})();
