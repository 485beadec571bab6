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

  function setStatus(text, stopped) {
    statusLine.textContent = text;
    statusLine.classList.toggle("stopped", !!stopped);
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

  if (params.get("fill") === "1") document.body.classList.add("fill");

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
    if (seen.stopped === null && statusLine.textContent === window.embmPage.texts.keysTaken) {
      setStatus(window.embmPage.texts.running);
    }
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

  // The page's own dialog: `buttons` are [label, Win32 answer] pairs (IDOK 1,
  // IDCANCEL 2, IDYES 6, IDNO 7) in order; resolves with the answer chosen.
  // Escape answers Cancel where there is one, else No, else OK.
  var ICON_CLASSES = ["information", "stop", "exclamation", "question"];
  function dialog(text, caption, icon, buttonList) {
    var box = document.getElementById("message");
    var heading = document.getElementById("message-caption");
    heading.textContent = caption;
    heading.className = ICON_CLASSES[icon] || "information";
    document.getElementById("message-text").textContent = text;
    var buttons = document.getElementById("message-buttons");
    buttons.textContent = "";
    var answers = buttonList && buttonList.length ? buttonList : [["OK", 1]];
    answers.forEach(function (a) {
      var b = document.createElement("button");
      b.textContent = a[0];
      b.value = String(a[1]);
      buttons.appendChild(b);
    });
    var values = answers.map(function (a) { return a[1]; });
    var escape = values.indexOf(2) >= 0 ? 2 : values.indexOf(7) >= 0 ? 7 : 1;
    seen.dialogs.push({ text: text, caption: caption, icon: ICON_CLASSES[icon],
                        buttons: answers.map(function (a) { return a[0]; }) });
    if (window.embmPage.adviseOnDialog) window.embmPage.adviseOnDialog(text);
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

  // A person's own picture: the page writes the file into the program's
  // files and hands its path to the program as a dropped file; the program
  // asks what it replaces and reads it. Each file gets a folder of its own,
  // so that a later file of the same name leaves a picture in use alone.
  var uploads = 0;
  function ownPicture(file) {
    if (!file || !Module.FS || !Module.ccall || seen.stopped !== null) return;
    file.arrayBuffer().then(function (bytes) {
      var FS = Module.FS;
      if (!FS.analyzePath("/upload").exists) FS.mkdir("/upload");
      var folder = "/upload/" + (++uploads);
      FS.mkdir(folder);
      // The program picks its reader by the name's extension and shows the
      // name; the memory file system takes it as it is.
      var path = folder + "/" + file.name.replace(/[\/\\]/g, "_");
      FS.writeFile(path, new Uint8Array(bytes));
      if (!Module.ccall("embmDropFile", "number", ["string"], [path])) FS.unlink(path);
    }).catch(function (e) { console.error("embm: the picture could not be handed over: " + e); });
  }
  document.getElementById("picture-file").addEventListener("change", function (e) {
    ownPicture(e.target.files[0]);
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
    if (e.dataTransfer && e.dataTransfer.files.length) ownPicture(e.dataTransfer.files[0]);
  });

  function canvasScale() {
    if (!canvas || !canvas.clientWidth) return 1;
    return canvas.width / canvas.clientWidth;
  }

  // The drawing buffer's size where the page fills the browser's window (or
  // the screen); null when it has not changed.
  function fitCanvas() {
    if (!canvas) return null;
    var filling = document.body.classList.contains("fill");
    if (!filling) return null;
    var ratio = window.devicePixelRatio || 1;
    var w = Math.max(1, Math.round(stage.clientWidth * ratio));
    var h = Math.max(1, Math.round(stage.clientHeight * ratio));
    if (w === canvas.width && h === canvas.height) return null;
    canvas.width = w;
    canvas.height = h;
    return [w, h];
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
      fitCanvas();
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
    fitCanvas: fitCanvas,
    dialog: dialog,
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

  // Touch screens have no keyboard: a row of buttons gives the keys that
  // touches do not (a tap is space, a drag turns, a pinch is the wheel).
  // Shown on touch screens, or with ?touch=1 in the address.
  var TOUCH_KEYS = [["\u2190", 0x08, "previous phase (backspace)"], ["M", 0x4D, "bumpier"], ["N", 0x4E, "flatter"],
                    ["G", 0x47, "sphere map"], ["H", 0x48, "help (held)"], ["C", 0x43, "mouse mode"],
                    ["V", 0x56, "camera type"], ["R", 0x52, "reset camera"], ["F12", 0x7B, "screenshot"]];
  function makeTouchKeys() {
    var coarse = window.matchMedia && window.matchMedia("(pointer: coarse)").matches;
    if (!coarse && params.get("touch") !== "1") return;
    var row = document.getElementById("touch-keys");
    TOUCH_KEYS.forEach(function (k) {
      var b = document.createElement("button");
      b.textContent = k[0];
      b.title = k[2];
      b.dataset.key = String(k[1]);
      var press = function (down) {
        return function (e) {
          e.preventDefault();
          if (Module._embmPressKey) Module._embmPressKey(k[1], down ? 1 : 0);
        };
      };
      b.addEventListener("pointerdown", press(true));
      b.addEventListener("pointerup", press(false));
      b.addEventListener("pointercancel", press(false));
      b.addEventListener("pointerleave", press(false));
      row.appendChild(b);
    });
    row.hidden = false;
  }
  makeTouchKeys();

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
